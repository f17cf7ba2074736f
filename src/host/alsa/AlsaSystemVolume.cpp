/*
 * Maps the volume lines onto ALSA simple mixer elements and remembers what they were before the
 * first change. The mixer is opened once, on first use; after that a call finds its line and works
 * either on the mixer element or, where element is null, on levels kept in memory. SetLevel takes
 * a snapshot of a line before first changing it, and Restore writes that snapshot back.
 */
#include "host/alsa/AlsaSystemVolume.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <vector>

#include "host/alsa/CQuietAlsaErrors.h"

namespace tsumugi {
namespace {

// Indexed by the value of ESystemVolumeLine, as lines is: reordering either one would tie a line
// to the wrong element.
constexpr const char* kElementNames[kSystemVolumeLineCount] = {"Synth", "PCM", "CD", "Master"};

}  // namespace

struct CAlsaSystemVolume::SImpl {
  struct SLine {
    bool present = false;
    snd_mixer_elem_t* element = nullptr;  // null: a value of our own
    std::vector<snd_mixer_selem_channel_id_t> channels;
    long minimum = 0;
    long maximum = 0;
    std::vector<uint32_t> ownLevels;
    // Set once the originals below hold a snapshot; until then Restore skips the line.
    bool changed = false;
    std::vector<long> originalRaw;
    std::vector<uint32_t> originalOwn;
  };
  snd_mixer_t* mixer = nullptr;
  SLine lines[kSystemVolumeLineCount];

  ~SImpl() {
    if (mixer) snd_mixer_close(mixer);
  }

  SLine* Find(ESystemVolumeLine line) {
    const int i = static_cast<int>(line);
    return i >= 0 && i < kSystemVolumeLineCount && lines[i].present ? &lines[i] : nullptr;
  }

  // Takes in changes other programs made since the last call, as the mixer handle caches its
  // values.
  void Refresh() {
    if (mixer) snd_mixer_handle_events(mixer);
  }

  // Rounds down, while ToRaw rounds to nearest, so a level need not read back as set: with a range
  // of 0..87, level 32768 becomes raw 44, which reads as 33144. FindElement admits only maximum >
  // minimum, so the divisor is never zero.
  uint32_t ToLevel(const SLine& l, long raw) const {
    if (raw <= l.minimum) return 0;
    if (raw >= l.maximum) return kSystemVolumeMax;
    return static_cast<uint32_t>((int64_t{raw} - l.minimum) * kSystemVolumeMax / (int64_t{l.maximum} - l.minimum));
  }
  long ToRaw(const SLine& l, uint32_t level) const {
    level = std::min(level, kSystemVolumeMax);
    return static_cast<long>(l.minimum +
                             (int64_t{level} * (int64_t{l.maximum} - l.minimum) + kSystemVolumeMax / 2) /
                                 kSystemVolumeMax);
  }

  bool ReadRaw(const SLine& l, std::vector<long>* raw) {
    raw->clear();
    for (snd_mixer_selem_channel_id_t c : l.channels) {
      long value = 0;
      if (snd_mixer_selem_get_playback_volume(l.element, c, &value) < 0) return false;
      raw->push_back(value);
    }
    return true;
  }

  // A mixer that is not there: the backend says nothing and falls back.
  void OpenMixer(const std::string& device) {
    CQuietAlsaErrors quiet;
    bool opened = snd_mixer_open(&mixer, 0) >= 0;
    if (opened && (snd_mixer_attach(mixer, device.c_str()) < 0 ||
                   snd_mixer_selem_register(mixer, nullptr, nullptr) < 0 || snd_mixer_load(mixer) < 0)) {
      opened = false;
    }
    // A half-opened mixer is closed and nulled, so UsesMixer reports false and ~SImpl does not
    // close it again.
    if (!opened && mixer) {
      snd_mixer_close(mixer);
      mixer = nullptr;
    }
    if (mixer) {
      snd_mixer_selem_id_t* id = nullptr;
      if (snd_mixer_selem_id_malloc(&id) >= 0) {
        for (int i = 0; i < kSystemVolumeLineCount; ++i) FindElement(id, kElementNames[i], &lines[i]);
        snd_mixer_selem_id_free(id);
      }
    }
  }

  void Open(const std::string& device) {
    OpenMixer(device);
    // The speaker and wave-out lines always exist: where the mixer has none,
    // they are values of our own.
    for (ESystemVolumeLine own : {ESystemVolumeLine::kSpeakers, ESystemVolumeLine::kWaveOut}) {
      SLine& l = lines[static_cast<int>(own)];
      if (l.present) continue;
      l = SLine{};
      l.present = true;
      l.ownLevels = {kSystemVolumeMax, kSystemVolumeMax};
    }
  }

  void FindElement(snd_mixer_selem_id_t* id, const char* name, SLine* line) {
    snd_mixer_selem_id_set_index(id, 0);
    snd_mixer_selem_id_set_name(id, name);
    snd_mixer_elem_t* element = snd_mixer_find_selem(mixer, id);
    if (!element || !snd_mixer_selem_has_playback_volume(element)) return;
    long minimum = 0;
    long maximum = 0;
    if (snd_mixer_selem_get_playback_volume_range(element, &minimum, &maximum) < 0 || maximum <= minimum) return;
    // Filled aside and moved in last: an early return above leaves the line absent, and Open then
    // replaces it if it is the speaker or wave-out line.
    SLine l;
    l.element = element;
    l.minimum = minimum;
    l.maximum = maximum;
    if (snd_mixer_selem_is_playback_mono(element)) {
      l.channels.push_back(SND_MIXER_SCHN_MONO);
    } else {
      for (int c = 0; c <= SND_MIXER_SCHN_LAST; ++c) {
        const auto channel = static_cast<snd_mixer_selem_channel_id_t>(c);
        if (snd_mixer_selem_has_playback_channel(element, channel)) l.channels.push_back(channel);
      }
    }
    l.present = true;
    *line = std::move(l);
  }
};

CAlsaSystemVolume::CAlsaSystemVolume(std::string device) : device_(std::move(device)) {}

// Restore needs the mixer still open; impl_ is destroyed only after this body.
CAlsaSystemVolume::~CAlsaSystemVolume() { Restore(); }

void CAlsaSystemVolume::OpenOnce() {
  // impl_ is set even when the mixer fails to open, so a failure is not retried.
  if (impl_) return;
  impl_ = std::make_unique<SImpl>();
  impl_->Open(device_);
}

bool CAlsaSystemVolume::UsesMixer() {
  OpenOnce();
  return impl_->mixer != nullptr;
}

bool CAlsaSystemVolume::HasLine(ESystemVolumeLine line) {
  OpenOnce();
  return impl_->Find(line) != nullptr;
}

int CAlsaSystemVolume::Channels(ESystemVolumeLine line) {
  OpenOnce();
  const SImpl::SLine* l = impl_->Find(line);
  if (!l) return 0;
  return static_cast<int>(l->element ? l->channels.size() : l->ownLevels.size());
}

bool CAlsaSystemVolume::GetLevels(ESystemVolumeLine line, uint32_t* levels, int count) {
  OpenOnce();
  SImpl::SLine* l = impl_->Find(line);
  if (!l || !levels || count < 0) return false;
  if (!l->element) {
    const size_t n = std::min(l->ownLevels.size(), static_cast<size_t>(count));
    std::copy(l->ownLevels.begin(), l->ownLevels.begin() + static_cast<std::ptrdiff_t>(n), levels);
    return true;
  }
  impl_->Refresh();
  std::vector<long> raw;
  if (!impl_->ReadRaw(*l, &raw)) return false;
  // A short array gets the first channels only; a long one keeps its extra entries untouched.
  const size_t n = std::min(raw.size(), static_cast<size_t>(count));
  for (size_t i = 0; i < n; ++i) levels[i] = impl_->ToLevel(*l, raw[i]);
  return true;
}

bool CAlsaSystemVolume::SetLevel(ESystemVolumeLine line, uint32_t level) {
  OpenOnce();
  SImpl::SLine* l = impl_->Find(line);
  if (!l) return false;
  level = std::min(level, kSystemVolumeMax);
  if (!l->element) {
    if (!l->changed) {
      l->originalOwn = l->ownLevels;
      l->changed = true;
    }
    std::fill(l->ownLevels.begin(), l->ownLevels.end(), level);
    return true;
  }
  impl_->Refresh();
  // The snapshot comes before the first write, and later calls keep it. If it cannot be read, the
  // volume is left alone, since Restore could not put it back.
  if (!l->changed) {
    if (!impl_->ReadRaw(*l, &l->originalRaw)) return false;
    l->changed = true;
  }
  return snd_mixer_selem_set_playback_volume_all(l->element, impl_->ToRaw(*l, level)) >= 0;
}

void CAlsaSystemVolume::Restore() {
  if (!impl_) return;
  for (SImpl::SLine& l : impl_->lines) {
    if (!l.present || !l.changed) continue;
    if (l.element) {
      // Channel by channel, so a balance such as 40 left and 60 right comes back after SetLevel
      // made both equal.
      for (size_t i = 0; i < l.channels.size() && i < l.originalRaw.size(); ++i) {
        snd_mixer_selem_set_playback_volume(l.element, l.channels[i], l.originalRaw[i]);
      }
    } else {
      l.ownLevels = l.originalOwn;
    }
    // A second Restore does nothing, and the next SetLevel takes a fresh snapshot.
    l.changed = false;
  }
}

}  // namespace tsumugi
