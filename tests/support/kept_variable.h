// An environment variable that a test changes, put back as it was once the test ends, so that
// the tests after it in the same process see the environment they started with.
#pragma once

#include <stdlib.h>

#include <optional>
#include <string>

namespace mapbrowser::testing {

class KeptVariable {
 public:
  explicit KeptVariable(std::string name) : name_(std::move(name)) {
    if (const char* value = ::getenv(name_.c_str())) saved_ = value;
  }
  ~KeptVariable() {
    if (saved_) {
      ::setenv(name_.c_str(), saved_->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }
  KeptVariable(const KeptVariable&) = delete;
  KeptVariable& operator=(const KeptVariable&) = delete;

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

}  // namespace mapbrowser::testing
