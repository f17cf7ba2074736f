/*
 * Installs an ALSA error handler that discards every message, then returns to the library's
 * default handler on destruction.
 */
#include "host/alsa/CQuietAlsaErrors.h"

#include <alsa/asoundlib.h>

namespace tsumugi {
namespace {

void Quiet(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

CQuietAlsaErrors::CQuietAlsaErrors() { snd_lib_error_set_handler(Quiet); }

CQuietAlsaErrors::~CQuietAlsaErrors() { snd_lib_error_set_handler(nullptr); }

}  // namespace tsumugi
