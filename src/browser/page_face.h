// What a part of the browser sees of the page: the highlighted map and the way to move the
// highlight, the names the page lists, and whether the highlighted slot holds a name. Maps are
// counted from 0 over every page, as the page grid counts them; an empty slot counts too.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mapbrowser {

class PageFace {
 public:
  virtual std::size_t highlighted_map() const = 0;
  // Moves the highlight onto the map, drawing its page when it is on another.
  virtual void highlight_map(std::size_t map) = 0;
  // The highlighted map's name in the folder: the real one, or the slot's when it is that.
  virtual std::string highlighted_name() const = 0;
  virtual bool on_a_name() const = 0;
  // The maps listed, and the name that map's slot shows, without its trailing blanks.
  virtual std::size_t map_count() const = 0;
  virtual std::string_view listed_name(std::size_t map) const = 0;

 protected:
  ~PageFace() = default;
};

}  // namespace mapbrowser
