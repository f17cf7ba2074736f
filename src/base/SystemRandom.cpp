/*
 * Builds the generator on the first call; later calls share its state.
 */
#include "base/SystemRandom.h"

namespace tsumugi {

CSystemRandom& SystemRandom() {
  static CSystemRandom generator;
  return generator;
}

}  // namespace tsumugi
