// Modal message boxes. Texts and captions arrive as code page 932 bytes and are
// converted at the backend.
#pragma once

#include <string_view>

namespace tsumugi {

enum class EMessageBoxButtons { kOk, kYesNo };
enum class EMessageBoxIcon { kNone, kError, kWarning, kInformation };
enum class EMessageBoxAnswer { kOk, kYes, kNo };

class IMessageBoxes {
 public:
  virtual ~IMessageBoxes() = default;
  virtual EMessageBoxAnswer Show(std::string_view text, std::string_view caption,
                                 EMessageBoxButtons buttons = EMessageBoxButtons::kOk,
                                 EMessageBoxIcon icon = EMessageBoxIcon::kNone) = 0;
};

}  // namespace tsumugi
