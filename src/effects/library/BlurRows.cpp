// The blur row kernels in the widest form the processor runs.
#include "effects/library/BlurRows.h"

namespace tsumugi::blurfx {

const SRowKernels& Kernels() {
  static const SRowKernels& kernels = Avx2Kernels()   ? *Avx2Kernels()
                                      : Sse2Kernels() ? *Sse2Kernels()
                                                      : ReferenceKernels();
  return kernels;
}

}  // namespace tsumugi::blurfx
