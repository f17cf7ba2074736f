// The face window: the speaking character's face beside the message text, with
// a looped expression animation broken by random pauses. Faces come from the
// face list ("spt\facelist.xtx", pairs; pair n is face n, matched by its second
// token; pair 0 names no face). Each face has one or more types (expressions)
// chosen by the script; two faces can be shown at once in two positions. The
// state travels in save slots as a block of 256 32-bit words: word n
// (1 .. face count) is face n's type, word 0 the forced face, 252 the face at
// position 2, 253 the face at position 1, 254 the first speaker, 255 the
// two-face mode. So that these words never meet a face's type word, at most
// 251 faces of the list are used.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/CAutoSaveSubData.h"
#include "ui/CAnimeControl.h"

namespace tsumugi {

class CNameList;
class CPicture;

class CFaceControl : public CAutoSaveSubData {
 public:
  static constexpr int32_t kStateWords = 256;
  static constexpr int32_t kStateBytes = kStateWords * 4;
  static constexpr int32_t kMaxFaces = 251;
  static constexpr int32_t kForcedWord = 0;
  static constexpr int32_t kPosition2Word = 252;
  static constexpr int32_t kPosition1Word = 253;
  static constexpr int32_t kFirstSpeakerWord = 254;
  static constexpr int32_t kTwoFaceModeWord = 255;

  // One type's animation: frames, animation type, speed, pause range.
  struct SFaceAnime {
    int32_t pattern = 1;
    int32_t type = 1;
    int32_t speed = 1;
    int32_t waitMin = 0;
    int32_t waitMax = 0;
  };

  // Reads the setup list "face" and resets. The face list is not owned (may be null).
  explicit CFaceControl(const CNameList* faceList);
  ~CFaceControl() override;

  void Release() override;
  // Writes the whole declared block (dataSize bytes): the 1024-byte state with
  // the five saved values, zeros after it.
  void SaveTo(uint8_t* buffer, int32_t index) override;
  // Takes the state back; face numbers outside the list become none (-1, or 0
  // for the forced face and the first speaker), types outside a face's range 1.
  // The animation restarts on the next print.
  void LoadFrom(const uint8_t* buffer, int32_t index) override;

  // No face shown or animated, every face's type 1, the script values 0.
  void Reset();
  // The script's face command: face becomes the animated face with that type
  // (type kept when face is in the list); the animation restarts.
  void SetFace(int32_t face, int32_t type);
  // The script's face-position command: forced face := low 16 bits; when the
  // value is not 0 the two-face mode := high 16 bits, and when that is not 0
  // the next printed face becomes the first speaker.
  void SetFacePosition(int32_t value);
  // Shows the speaker's face (or the forced one), animated, and the other face.
  void Print(const char* speaker);

  // The number of the face whose name is speaker (1 .. face count), -1 for none.
  int32_t FaceNumber(const char* speaker) const;
  // The picture name ("sys\..." form) of face n (1 .. count) with type t.
  std::string PictureName(int32_t face, int32_t type) const;
  // Face n's current type (0 outside the list).
  int32_t FaceType(int32_t face) const;
  // The animation values of face n, type t (a still face outside the tables).
  SFaceAnime Anime(int32_t face, int32_t type) const;

  int32_t faceCount = 0;
  int32_t shown[2] = {-1, -1};  // face at position 1 and 2, -1 none
  int32_t loadedFace = -1;      // face and type loaded in the main picture
  int32_t loadedType = -1;
  int32_t secondFace = -1;      // face and type loaded in the second picture
  int32_t secondType = -1;
  int32_t printNumber = 1;      // "facePrintNumber"
  const CNameList* faceList = nullptr;
  int32_t state[kStateWords] = {};
  std::unique_ptr<CPicture> mainPicture;
  std::unique_ptr<CPicture> secondPicture;
  int32_t maxSave = 256;
  std::vector<std::string> customNames;  // per face (index face - 1), empty for none
  int32_t customFaceNameFlag = 0;
  int32_t positionX[2] = {10, 10};
  int32_t positionY[2] = {400, 400};
  int32_t sizeX = 160;
  int32_t sizeY = 160;
  std::string tag = "ta_sys_face";
  std::vector<int32_t> typeCounts;                // per face (index face - 1)
  std::vector<std::vector<SFaceAnime>> animes;     // per face, types 0 .. type count
  int32_t forcedFace = 0;
  int32_t firstSpeaker = 0;
  int32_t twoFaceMode = 0;
  int32_t takeNextAsFirst = 0;
  std::unique_ptr<CNameList> setupList;
  CAnimeControl anime;
  int32_t pauseCounter = 0;
  int32_t pauseLength = 0;
  int32_t animeRunning = 0;
  int32_t animatedFace = -1;

 private:
  void ReadSetup();
  int32_t PauseLength(const SFaceAnime& a) const;
  void DrawFace(int32_t position, const SAnimeFrame& frame);
  bool InList(int32_t face) const { return face >= 1 && face <= faceCount; }
};

}  // namespace tsumugi
