/*
 * Decides which one or two faces to show for a speaker, keeps their pictures loaded and steps the
 * expression animation. SetFace and SetFacePosition change the state, and Print then settles face
 * and position, loads what changed and moves the pause or the animation on by one step. Types live
 * in the state array between prints, while the forced face, positions and two-face values live in
 * members and enter its reserved words when SaveTo runs.
 */
#include "text/CFaceControl.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "base/ByteOrder.h"
#include "base/SystemRandom.h"
#include "data/CBasicSetup.h"
#include "data/CNameList.h"
#include "data/CSetupList.h"
#include "graphics/CPicture.h"
#include "ui/SetupRead.h"

namespace tsumugi {
namespace {

// The most types a face keeps animation values for, and the largest save block.
constexpr int32_t kMaxTypes = 64;
constexpr int32_t kMaxSaveWords = 1 << 16;

}  // namespace

CFaceControl::CFaceControl(const CNameList* list) : faceList(list) {
  const int32_t listed = faceList ? faceList->Count() / 2 : 0;
  // The save block keeps its last words for the saved values: a longer list
  // is used up to the last face whose type word does not meet them.
  faceCount = std::clamp(listed, 0, kMaxFaces);
  if (SetupListPresent("face")) {
    setupList.reset(new (std::nothrow) CNameList(CSetupList::kSlots));
    if (setupList) setupList->LoadSetupFile("face");
  }
  ReadSetup();
  // The block is sized in bytes and is at least the 1024 that SaveTo and LoadFrom use: maxSave 256
  // gives 1024, maxSave 300 gives 1200.
  dataSize = std::max(4 * std::max(maxSave, faceCount + 1), kStateBytes);
  mainPicture.reset(new (std::nothrow) CPicture());
  secondPicture.reset(new (std::nothrow) CPicture());
  Reset();
}

CFaceControl::~CFaceControl() { Release(); }

// Needs faceCount and setupList set first, as the tables are sized by the one and filled from the
// other. Many defaults are chained, so the order of the reads matters: printX2, for example, falls
// back to the printX just read.
void CFaceControl::ReadSetup() {
  const CNameList* list = setupList.get();
  auto number = [list](const std::string& key, int32_t def) { return ReadSetupInt(list, key, def); };
  printNumber = number("facePrintNumber", 1);
  positionX[0] = number("printX", 10);
  positionY[0] = number("printY", 400);
  positionX[1] = number("printX2", positionX[0]);
  positionY[1] = number("printY2", positionY[0]);
  sizeX = std::max(1, number("sizeX", 160));
  sizeY = std::max(1, number("sizeY", 160));
  tag = ReadSetupText(list, "filenameTag", "ta_sys_face");
  customFaceNameFlag = number("customFaceNameFlag", 0);
  maxSave = std::clamp(number("maxSave", 256), 0, kMaxSaveWords);
  customNames.assign(size_t(faceCount), std::string());
  typeCounts.assign(size_t(faceCount), 1);
  animes.assign(size_t(faceCount), std::vector<SFaceAnime>());
  // Carries the type count from face to face: with faceType1 = 3 and nothing set for face 2, face
  // 2 has 3 types as well.
  int32_t previousTypes = 1;
  for (int32_t n = 1; n <= faceCount; ++n) {
    const std::string face = std::to_string(n);
    if (customFaceNameFlag) customNames[size_t(n - 1)] = ReadSetupText(list, "filenameFace" + face, "");
    int32_t types = number("faceType" + face, previousTypes);
    // The first key's result is the default here, so this key wins when both are set.
    types = number("face" + face + "TypeNumber", types);
    types = std::clamp(types, 1, kMaxTypes);
    typeCounts[size_t(n - 1)] = types;
    previousTypes = types;
    // Types 0 .. type count, each defaulting to the type before it.
    std::vector<SFaceAnime>& table = animes[size_t(n - 1)];
    table.assign(size_t(types) + 1, SFaceAnime());
    // Starts afresh for each face: animation values pass from type to type, but not from one face
    // to the next.
    SFaceAnime previous;
    for (int32_t t = 0; t <= types; ++t) {
      const std::string prefix = "face" + face + "Type" + std::to_string(t);
      SFaceAnime a = previous;
      a.pattern = number(prefix + "animePattern", previous.pattern);
      // With a pattern of 1 or less the other keys are not read, yet the inherited values stay in
      // the entry and pass on to the next type.
      if (a.pattern > 1) {
        a.type = number(prefix + "animeType", previous.type);
        a.speed = number(prefix + "animeSpeed", previous.speed);
        a.waitMin = number(prefix + "WaitMin", previous.waitMin);
        a.waitMax = number(prefix + "WaitMax", previous.waitMax);
      }
      table[size_t(t)] = a;
      previous = a;
    }
  }
}

void CFaceControl::Release() {
  customNames.clear();
  typeCounts.clear();
  animes.clear();
  mainPicture.reset();
  secondPicture.reset();
  setupList.reset();
}

void CFaceControl::Reset() {
  animatedFace = -1;
  forcedFace = firstSpeaker = twoFaceMode = takeNextAsFirst = 0;
  std::fill(std::begin(state), std::end(state), 0);
  for (int32_t n = 1; n <= faceCount; ++n) state[n] = 1;
  shown[0] = shown[1] = -1;
  pauseCounter = pauseLength = 0;
  anime.Set(1, 1, 1);
  animeRunning = 0;
}

int32_t CFaceControl::FaceNumber(const char* speaker) const {
  if (!faceList || !speaker) return -1;
  const int32_t face = faceList->GetPairNumber(speaker, 1);
  return InList(face) ? face : -1;
}

int32_t CFaceControl::FaceType(int32_t face) const { return InList(face) ? state[face] : 0; }

CFaceControl::SFaceAnime CFaceControl::Anime(int32_t face, int32_t type) const {
  // Release empties the tables but leaves faceCount, so InList alone does not prove that a row
  // exists.
  if (!InList(face) || size_t(face - 1) >= animes.size()) return SFaceAnime();
  const std::vector<SFaceAnime>& table = animes[size_t(face - 1)];
  // Type 0 has a table row that supplies the defaults for type 1, but asking for it gives a still
  // face.
  if (type < 1 || size_t(face - 1) >= typeCounts.size() || type > typeCounts[size_t(face - 1)] ||
      size_t(type) >= table.size()) {
    return SFaceAnime();
  }
  return table[size_t(type)];
}

std::string CFaceControl::PictureName(int32_t face, int32_t type) const {
  const std::string custom =
      customFaceNameFlag && InList(face) && size_t(face - 1) < customNames.size() ? customNames[size_t(face - 1)] : "";
  std::string name = "sys\\";
  if (!custom.empty()) {
    name += custom;
  } else {
    name += tag + std::to_string(face);
  }
  if (type >= 2) name += "__" + std::to_string(type);
  return name;
}

// Picks a length from waitMin to waitMax, both included. For 30 and 90 the span is 61, and a draw
// of 200 gives 30 + 200 % 61 = 47. If waitMax is below waitMin the span is 1 and the result is
// waitMin.
int32_t CFaceControl::PauseLength(const SFaceAnime& a) const {
  // One draw of the game's generator for every pause, whatever its range.
  const int64_t span = std::max<int64_t>(int64_t{a.waitMax} - a.waitMin, 0) + 1;
  const int64_t draw = SystemRandom().Next();
  return static_cast<int32_t>(std::clamp<int64_t>(a.waitMin + draw % span, INT32_MIN, INT32_MAX));
}

// Stores the type even when the face has no such type; the animation then becomes a single still
// frame without a pause. A type below 1 makes Print skip the face.
void CFaceControl::SetFace(int32_t face, int32_t type) {
  animatedFace = face;
  SFaceAnime a;
  bool known = false;
  if (InList(face)) {
    state[face] = type;
    if (type >= 1 && size_t(face - 1) < typeCounts.size() && type <= typeCounts[size_t(face - 1)]) {
      a = Anime(face, type);
      known = true;
    }
  }
  if (known) {
    anime.Set(a.pattern, a.speed, a.type);
    pauseLength = PauseLength(a);
  } else {
    anime.Set(1, 1, 1);
    pauseLength = 0;
  }
  pauseCounter = 0;
  anime.Restart();
  animeRunning = 1;
}

// For example 0x00020005 forces face 5, sets two-face mode 2 and marks the next printed face as
// first speaker. A value of 0 ends the forcing but leaves the two-face mode as it was.
void CFaceControl::SetFacePosition(int32_t value) {
  const uint32_t packed = static_cast<uint32_t>(value);
  forcedFace = static_cast<int32_t>(packed & 0xFFFF);
  if (packed == 0) return;
  twoFaceMode = static_cast<int32_t>(packed >> 16);
  if (twoFaceMode != 0) takeNextAsFirst = 1;
}

void CFaceControl::Print(const char* speaker) {
  const int32_t face = forcedFace >= 1 ? forcedFace : FaceNumber(speaker);
  if (!InList(face) || state[face] < 1) return;
  if (takeNextAsFirst) {
    takeNextAsFirst = 0;
    firstSpeaker = face;
  }
  // Mode 1 puts the first speaker at position 0 and mode 2 at position 1, with other faces
  // opposite. Mode 3 leaves the first speaker where it already stands, or uses position 0, and
  // sends other faces to the free side.
  int32_t p = 0;
  if (printNumber >= 2 && twoFaceMode != 0) {
    if (face == firstSpeaker) {
      if (twoFaceMode == 2) p = 1;
      if (twoFaceMode == 3) p = shown[0] == face ? 0 : (shown[1] == face ? 1 : 0);
    } else if (twoFaceMode == 1 || twoFaceMode == 3) {
      p = shown[0] == firstSpeaker ? 1 : 0;
    }
  }
  const int32_t other = 1 - p;
  // A face pushed out of its place moves to the other position unless the first speaker stands
  // there. With shown {3, -1}, no first speaker and face 4 printed at position 0, shown becomes
  // {4, 3}.
  if (shown[p] != -1 && shown[p] != face && shown[other] != firstSpeaker) shown[other] = shown[p];
  shown[p] = face;
  // Compares with the last requested face and type, so the picture is loaded on a change and not
  // on every print.
  if (mainPicture && (loadedFace != face || loadedType != state[face])) {
    mainPicture->LoadDWQ(PictureName(face, state[face]).c_str());
    loadedFace = face;
    loadedType = state[face];
  }
  // One animation serves whichever face is speaking, so a change of face restarts it. Reset and
  // LoadFrom clear animeRunning to force the same restart here.
  if (!animeRunning || animatedFace != shown[p]) SetFace(shown[p], state[shown[p]]);
  // Keeps its initial values while a pause is counted down, so the picture stands still during the
  // pause.
  SAnimeFrame frame;
  if (pauseCounter < pauseLength) {
    ++pauseCounter;
  } else {
    // Copied before Calc changes the animation, so this print draws the step that the previous one
    // left behind.
    frame.current = anime.currentFrame;
    frame.next = anime.nextFrame;
    frame.percent = anime.blendPercent;
    const SFaceAnime a = Anime(animatedFace, FaceType(animatedFace));
    // A new random pause follows when Calc returns true; with waitMax 0 the animation goes on
    // without one.
    if (anime.Calc(1) && a.waitMax > 0) {
      pauseCounter = 0;
      pauseLength = PauseLength(a);
      anime.Restart();
    }
  }
  DrawFace(p, frame);
  if (printNumber >= 2 && InList(shown[other]) && secondPicture) {
    const int32_t second = shown[other];
    if (secondFace != second || secondType != state[second]) {
      secondPicture->LoadDWQ(PictureName(second, state[second]).c_str());
      secondFace = second;
      secondType = state[second];
    }
    // The other face is drawn from the picture's top-left cell and is not animated.
    if (secondPicture->loaded) secondPicture->Put(positionX[other], positionY[other], 0, 0, sizeX, sizeY, 1);
  }
}

void CFaceControl::DrawFace(int32_t position, const SAnimeFrame& frame) {
  if (!mainPicture || !mainPicture->loaded) return;
  // Frames are laid out in a grid: a picture 480 wide with sizeX 160 has 3 columns. The division
  // relies on ReadSetup keeping sizeX at 1 or more.
  const int32_t columns = std::max(1, mainPicture->width / sizeX);
  PutAnimeFrames(mainPicture.get(), positionX[position], positionY[position], sizeX, sizeY, columns, frame);
}

// The buffer must have room for dataSize bytes, which can be more than the state itself.
void CFaceControl::SaveTo(uint8_t* buffer, int32_t) {
  if (!buffer) return;
  state[kForcedWord] = forcedFace;
  state[kPosition2Word] = shown[1];
  state[kPosition1Word] = shown[0];
  state[kFirstSpeakerWord] = firstSpeaker;
  state[kTwoFaceModeWord] = twoFaceMode;
  // The whole declared block is written: nothing of the buffer's earlier
  // contents reaches the save file.
  std::memset(buffer, 0, size_t(std::max(dataSize, kStateBytes)));
  for (int32_t w = 0; w < kStateWords; ++w) WriteLE32(buffer + 4 * w, state[w]);
}

void CFaceControl::LoadFrom(const uint8_t* buffer, int32_t) {
  if (!buffer) return;
  for (int32_t w = 0; w < kStateWords; ++w) state[w] = ReadLE32(buffer + 4 * w);
  // A saved face number outside this game's list names no face.
  auto face = [this](int32_t value, int32_t none) { return InList(value) ? value : none; };
  forcedFace = face(state[kForcedWord], 0);
  shown[1] = face(state[kPosition2Word], -1);
  shown[0] = face(state[kPosition1Word], -1);
  firstSpeaker = face(state[kFirstSpeakerWord], 0);
  twoFaceMode = state[kTwoFaceModeWord];
  takeNextAsFirst = 0;
  // Makes the next Print call SetFace with the restored type, since the animation's own progress
  // is not saved.
  animeRunning = 0;
}

}  // namespace tsumugi
