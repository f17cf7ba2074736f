// The system file: everything that belongs to the player rather than to one saved
// game (settings, read marks, system variables, seen pictures, films, movies,
// voices and music, replacement strings, achievements, glossary marks and the
// installation identifier). One object per process; the start-up environment
// creates it, sizes its flag arrays and loads it.
//
// On disk it is the fourteen section images one after another, 142,272 bytes,
// "<save folder>\sysfile2.sav" (a game may ship a default "sav\sysfile2.org").
// Each section opens with a 32-byte header: int32 size including the header,
// int32 id, 8 zero bytes, the name padded with spaces to 15 characters and one
// zero byte. Bodies start at offset 32 of their section; numbers are
// little-endian. The object keeps the images in one contiguous block laid out
// byte for byte as the file, so saving writes them as they lie.
//
// Bit arrays ("MES FLAG", "CGFLAG", "FILMFLAG", "MOVIEFLAG", "CHARAVOICEFLAG"):
// bit k is bit (k mod 32) of the int32 word k / 32 of the body; two-dimensional
// arrays place row r, column c at k = c + r * width, with widths fixed by
// SetFlagSizes and not stored in the file.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "data/CUnreadableFile.h"

namespace tsumugi {

class CCommonSystemFile {
 public:
  // The sections in file order.
  enum ESection {
    kFileInfo,        // int32 section count at offset 32
    kSystemData,      // the settings (offsets below)
    kMesFlag,         // read-message bits, 262,144
    kSystemVar,       // 1,024 int32; the first 1,000 are system variables 200..1199
    kCgFlag,          // CG bits, 10,240
    kSceneFlag,       // 2,048 bytes kept and saved, not read by this class
    kFilmFlag,        // film bits, 131,072
    kVoiceFlag,       // 256 int32 voice flags
    kMovieFlag,       // movie bits, 8,192
    kMusicFlag,       // 256 int32 play counters
    kOkikae,          // 100 replacement strings of 64 bytes
    kAchievement,     // 1,024 int32 achievement values
    kTerm,            // 1,024 int32 glossary marks (bits 0 and 1)
    kCharaVoiceFlag,  // voice-heard bits, 524,288
    kSectionCount
  };

  struct SSectionLayout {
    const char* name;
    int32_t id;
    int32_t size;    // including the 32-byte header
    int32_t offset;  // in the file and in the image
  };
  static constexpr int kHeaderSize = 32;
  static constexpr int32_t kFileSize = 142272;
  static const std::array<SSectionLayout, kSectionCount> kLayout;

  // Offsets of the "SYSTEM DATA" fields, counted from the start of the section
  // (so the first body field is at 32). All are int32 unless noted; "code n" is
  // the setting's code for the game's system parameters.
  static constexpr int kSaveYearOffset = 32;  // time of the last save, local time:
  static constexpr int kSaveMonthOffset = 36;
  static constexpr int kSaveDayOffset = 40;
  static constexpr int kSaveDayOfWeekOffset = 44;  // 0 Sunday
  static constexpr int kSaveHourOffset = 48;
  static constexpr int kSaveMinuteOffset = 52;
  static constexpr int kSaveSecondOffset = 56;
  static constexpr int kSaveMillisecondsOffset = 60;
  static constexpr int kWindowXOffset = 64;  // window position (GetDataPair)
  static constexpr int kWindowYOffset = 68;
  static constexpr int kStored72Offset = 72;  // 72, 76, 80: stored 800, 600, 16; no reader
  static constexpr int kFullScreenOffset = 84;         // code 4
  static constexpr int kMasterVolumeRouteOffset = 88;  // 1: voice volume to the sound device, 0: to the mixer
  static constexpr int kSaveCounterOffset = 92;        // incremented by every Save
  static constexpr int kStored96Offset = 96;    // 96..124: stored 30, 70, 60, 80, 60, 80, 70, 80; no reader
  static constexpr int kStored128Offset = 128;  // 128, 132: stored 1, 1; no reader
  static constexpr int kMessageSpeedOffset = 136;  // code 105
  static constexpr int kSkipModeOffset = 140;      // code 2
  static constexpr int kFontSettingOffset = 148;   // handed to the text renderer
  static constexpr int kNoFrameSkipOffset = 152;   // not 0: frame-skip limit 1
  static constexpr int kUseStoredFontOffset = 156;  // not 0: use the face at kFontFaceOffset
  static constexpr int kAutoModeOffset = 164;       // code 6
  static constexpr int kSound3DOffOffset = 168;     // not 0: "sound3DFlag" forced to 0
  static constexpr int kMovieRendererOffset = 172;  // the movie player's renderer switch
  static constexpr int kMusicVolumeOffset = 176;        // code 100
  static constexpr int kVoiceVolumeOffset = 180;        // code 102
  static constexpr int kSoundEffectVolumeOffset = 184;  // code 101
  static constexpr int kMovieVolumeOffset = 188;        // code 103
  static constexpr int kMusicOnOffset = 192;            // code 200
  static constexpr int kVoiceOnOffset = 196;            // code 202
  static constexpr int kSoundEffectOnOffset = 200;      // code 201
  static constexpr int kMovieSoundOnOffset = 204;       // code 203
  static constexpr int kTitleVisitCounterOffset = 208;  // up to 2,147,483,646
  static constexpr int kSoundVoiceVolumeOffset = 212;   // code 104
  static constexpr int kSoundVoiceOnOffset = 216;       // code 204
  static constexpr int kAutoSpeedOffset = 220;          // code 107
  static constexpr int kFamilyNameOffset = 224;  // 16 bytes, zero-terminated
  static constexpr int kGivenNameOffset = 240;   // 16 bytes, zero-terminated
  static constexpr int kNameSize = 16;
  static constexpr int kFontFaceOffset = 256;  // 256 bytes, zero-terminated
  static constexpr int kFontFaceSize = 256;
  static constexpr int kInstallIdOffset = 1392;  // 16 bytes (CreateGUID)
  static constexpr int kInstallIdSize = 16;
  static constexpr int kPackedValuesOffset = 1424;  // 12 words, 72 signed 5-bit values (codes 500-571)
  // 32 words; flag n is bit (n / 32) mod 32 of word (n mod 32).
  static constexpr int kCharaVoiceOffOffset = 1536;
  static constexpr int kExtRadioOffset = 1792;  // + 4i, i < 16 (codes 300+i)
  static constexpr int kExtCheckOffset = 1856;  // + 4i, i < 16 (codes 400+i)
  static constexpr int kMessageWindowSettingOffset = 1920;
  static constexpr int kMessageCursorKindOffset = 1924;
  static constexpr int kMouseCursorKindOffset = 1928;
  static constexpr int kMessageWindowPercentOffset = 1932;  // code 106
  static constexpr int kStored1936Offset = 1936;  // 1936, 1940, 1944: stored 2, 0, 2; no reader
  static constexpr int kLastSavedSlotOffset = 1956;        // slot plus 1, 0 none
  static constexpr int kDisplayPathOverrideOffset = 1960;  // not 0: used for "notUseDirectDraw"
  static constexpr int kAutoContinueOffset = 1964;         // code 210
  static constexpr int kTotalVolumeOffset = 1968;          // code 108
  static constexpr int kTotalVolumeOnOffset = 1972;        // code 208
  static constexpr int kStored1976Offset = 1976;           // stored 0; no reader
  static constexpr int kWindowOptionOffset = 1980;  // bit 0: keep the aspect ratio in a larger window

  // Where a section of a file was found and the size it gave (for Load and the
  // dump tool). fileOffset is -1 for a section not reached.
  struct SSectionPlace {
    int64_t fileOffset = -1;
    int32_t storedSize = 0;
  };

  // Created all zero with its base name ("sysfile2"); call SetFlagSizes, then Load.
  explicit CCommonSystemFile(const char* baseName);
  CCommonSystemFile(const CCommonSystemFile&) = delete;
  CCommonSystemFile& operator=(const CCommonSystemFile&) = delete;

  virtual ~CCommonSystemFile();
  virtual void Release();
  // 1 when a file was read, 0 when none was found (the defaults are then saved).
  // A player's file that is not read whole is kept as "<name>.bad" by the
  // first save after it; when no whole copy can be made there, the file is
  // left as it stands and no save of this object writes over it. A player's
  // file that stands there but cannot be read (no permission, a folder, a
  // FIFO, an I/O error ...) is read as a missing one, from the shipped default
  // copy or the defaults, and the player is told (in a box when showError is
  // set); no save of this object writes over it.
  virtual int Load(int showError);
  // 1 when written, 0 when the file could not be written (the old one is kept)
  // or is left out because Load could not read it, or because no whole copy
  // of the damaged file could be kept.
  virtual int Save(int showError);
  // The window position x, y; returns 1.
  virtual int GetDataPair(int out[2]) const;
  virtual void SetCGFlag(int row, int cg);
  virtual int CheckCGFlag(int row, int cg) const;
  virtual void SetFilmFlag(int script, int film);
  virtual int CheckFilmFlag(int script, int film) const;
  virtual void SetMesFlag(int script, int message);
  virtual int CheckMesFlag(int script, int message) const;
  virtual void SetMovieFlag(int row, int movie);
  virtual int CheckMovieFlag(int row, int movie) const;
  virtual void SetVoiceFlag(int n);
  virtual int CheckVoiceFlag(int n) const;
  // The counter after the call; it stops at 9,999.
  virtual int AddMusicCount(int n);
  virtual int CheckMusicFlag(int n) const;
  virtual void SetPackedValue(int n, int value);
  virtual int GetPackedValue(int n) const;
  // 1 when a new identifier was stored, 0 when onlyIfUnset kept one.
  virtual int CreateGUID(int onlyIfUnset);
  // The 64-byte entry n (0..99), or null.
  virtual char* GetOkikae(int n);
  virtual void SetOkikae(int n, const char* text);
  virtual void SetAchievement(int n, int value);
  virtual int GetAchievement(int n) const;
  virtual void SetTermFlag(int n, int on);
  virtual int CheckTermFlag(int n) const;
  virtual void SetTermFlag2(int n, int on);
  virtual int CheckTermFlag2(int n) const;
  virtual void SetCharaVoiceFlag(int n, int on);
  virtual int CheckCharaVoiceFlag(int n) const;
  // The script count P, the CG row count C and the movie row count D, as the
  // start-up environment counted them.
  virtual void SetFlagSizes(int scriptCount, int cgRowCount, int movieRowCount);
  virtual void SetDefault();
  // Makes the image what Save writes: the save time stamped, the save counted,
  // the section count and the headers canonical. A game's shipped default
  // ("sav\<base>.org") is this image after SetDefault.
  void PrepareSave();

  // "SYSTEM DATA" fields by offset (the k...Offset constants). A read outside
  // the section gives 0; a write outside the body does nothing.
  int32_t GetInt(int offset) const;
  void SetInt(int offset, int32_t value);
  // The "SYSTEM DATA" section from its first header byte, so the offsets above
  // apply (names, font face, identifier).
  uint8_t* SystemData() { return Section(kSystemData); }
  const uint8_t* SystemData() const { return Section(kSystemData); }
  // A section image from its header.
  uint8_t* Section(ESection s) { return image_.data() + kLayout[s].offset; }
  const uint8_t* Section(ESection s) const { return image_.data() + kLayout[s].offset; }
  // The whole file image, kFileSize bytes.
  const uint8_t* Image() const { return image_.data(); }

  int ScriptCount() const { return scriptCount_; }
  int FilmWidth() const { return filmWidth_; }
  int MessageWidth() const { return messageWidth_; }
  int CgRowCount() const { return cgRowCount_; }
  int CgWidth() const { return cgWidth_; }
  int MovieRowCount() const { return movieRowCount_; }
  int MovieWidth() const { return movieWidth_; }

  // Reads the sections of a system file from f (at most size bytes; the stream
  // of a pack runs on into the next file; -1 for unknown) over the images, as
  // Load does after SetDefault: the section count from "FILE INFO" (a count
  // beyond 0..14 is damage and reads all fourteen), then each section at its
  // own place, its own size after the one before. A stored size that differs
  // from the section's own is taken only where the next section's header
  // stands at the place it gives and not at the own place (the section then
  // reads at most its own size, a stored size below 4 nothing more). Headers
  // are read over the images as they stand in the file. Returns the number of
  // sections reached; places get where each one was found; *problem gets the
  // first sign of damage, bytes left unread included (stays empty for a sound
  // file).
  int ReadSections(FILE* f, int64_t size, SSectionPlace places[kSectionCount], std::string* problem);

 private:
  // Reads a file Load opened (own: the player's, not the shipped copy) over
  // the defaults; false when the read failed part way (errno tells why).
  bool ReadFrom(FILE* f, int64_t size, const std::string& name, bool own);
  // The canonical header of every section, as SetDefault writes them.
  void WriteHeaders();
  // Keeps the player's file that Load could not read whole beside it, as
  // "<name>.bad", before the first save writes over it, and says so on
  // stderr once the whole copy is in place. False when no whole copy could be
  // made: the file is then marked to be left as it stands (told in the box
  // and on stderr), and no save writes over it.
  bool KeepDamagedFile();
  void StampTime();
  std::string FileName() const;
  // Bit k of a bit-array section; the caller has checked k.
  bool TestBit(ESection s, uint32_t k) const;
  void PutBit(ESection s, uint32_t k, bool on);
  void SetGridBit(ESection s, int row, int column, int rows, int width);
  int CheckGridBit(ESection s, int row, int column, int rows, int width) const;
  uint8_t* Word(ESection s, uint32_t n) { return Section(s) + kHeaderSize + 4 * n; }
  const uint8_t* Word(ESection s, uint32_t n) const { return Section(s) + kHeaderSize + 4 * n; }

  std::array<uint8_t, kFileSize> image_{};
  // Run-time fields, never saved.
  std::array<uint32_t, 32> bitMasks_{};
  std::string baseName_;
  int scriptCount_ = 0;
  int filmWidth_ = 0;
  int messageWidth_ = 0;
  int cgRowCount_ = 0;
  int cgWidth_ = 0;
  int movieRowCount_ = 0;
  int movieWidth_ = 0;
  // The player's file was damaged at Load and is not yet kept (KeepDamagedFile).
  bool keepDamagedFile_ = false;
  // The player's file could not be read at Load: no save writes over it.
  CUnreadableFile unreadable_;
};

}  // namespace tsumugi
