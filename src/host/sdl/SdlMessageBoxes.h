// Message boxes through SDL; the code page 932 texts are converted to UTF-8.
// Without a display the box cannot show, and the text goes to stderr instead.
#pragma once

#include "host/MessageBoxes.h"

namespace tsumugi {

class CSdlMessageBoxes final : public IMessageBoxes {
 public:
  EMessageBoxAnswer Show(std::string_view text, std::string_view caption, EMessageBoxButtons buttons,
                         EMessageBoxIcon icon) override;
};

}  // namespace tsumugi
