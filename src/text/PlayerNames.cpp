#include "text/PlayerNames.h"

namespace tsumugi {

// Code page 932 bytes of the placeholder names.
char PlayerFamilyName[kPlayerNameSize] = "\x81\x73\x81\x9F\x90\xA9\x81\x74";  // 《◆姓》
char PlayerGivenName[kPlayerNameSize] = "\x81\x73\x81\x9F\x96\xBC\x81\x74";   // 《◆名》
char FlowerName[kPlayerNameSize] = "\x89\xD4\x82\xCC\x96\xBC\x91\x4F";        // 花の名前

}  // namespace tsumugi
