#pragma once

#include <stdexcept>

namespace tolvenqui {

/// The one failure of the reading core; what() is the text shown to the user.
class TReadingError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace tolvenqui
