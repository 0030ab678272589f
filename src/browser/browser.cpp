// The map browser.
