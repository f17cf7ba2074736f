// The system's own Japanese texts (message boxes, default settings), written in
// UTF-8 here and handed out as code page 932 bytes, converted once.
#pragma once

#include <string>

namespace tsumugi {

enum class EFixedText {
  kOutOfMemory,          // the text list's out-of-memory box
  kTokenTooLong,         // a text-list token of 128 bytes or more
  kSystemFileNotFound,   // "%s" is the save folder name
  kSystemFileNotSaved,   // "%s" is the save folder name
  kDefaultFontFace,      // the font face a new system file names
  kMmxErrorMessage,      // start-up checks: no MMX
  kWarningCaption,
  kBppErrorMessage,      // "%d": the needed colour depth
  kWindowSizeErrorMessage,  // "%d", "%d": the window size
  kMutexErrorMessage,    // a second copy is running
  kDefaultWindowTitle,
  kSystemPictureNameTooLong,  // debug output: a system-picture name cut to 62 bytes
  kErrorName,            // a default player name the setup list lacks
  kSpecialNumberVarName, // the default variable shown with each save slot
  kOptionOffVarName,     // the default option-off variable
  kFullScreenFailed,     // the window could not be made full screen
  kWindowScreenFailed,   // the window could not leave full screen
  kFullScreenLostTrace,  // trace line: full screen was found lost
  kWaveBufferOutOfMemory,  // the wave loader's out-of-memory box
  kScriptNoMoreScript,  // script: a zero-length instruction
  kScriptGosubTooDeep,  // script: the 250th nested gosub
  kScriptReturnWithoutGosub,  // script: a return at depth 0
  kScriptNotCase,  // case search: an instruction that is no case label
  kScriptCaseNotFoundA,  // case search: a body of length 0
  kScriptCaseNotFoundB,  // case search: the end of the code
  kCalcNotValue,  // expression: an item that is no value
  kCalcTooComplex,  // expression: the stack is full
  kCalcUnusableToken,  // expression: a token of no known form
  kCalcStackBroken,  // expression: items left over
  kCalcAssignToNonVariable,  // expression: assignment to a non-variable
  kCalcUnaryMissing,  // expression: '!' on an empty stack
  kCalcAssignMissing,  // expression: groups 0xA000/0xA200 short of items
  kCalcBadOperator1,  // expression: unknown character, group 0xA000
  kCalcBadOperator2,  // expression: unknown character, group 0xA200
  kCalcBadOperator3,  // expression: unknown character, group 0xA300
  kCalcBadOperator4,  // expression: unknown character, group 0xA400
  kCalcBadOperator5,  // expression: unknown character, group 0xA500
  kCalcMissing4,  // expression: group 0xA300 short of items
  kCalcMissing5,  // expression: group 0xA400 short of items
  kCalcMissing6,  // expression: group 0xA500 short of items
  kCalcNoSuchOperator,  // expression: an unknown operator group
  kSceneTableNotFound,  // the scene table file is missing
  kChoiceLogDate,  // choice log: the date line, year month day hour:minute:second
  kScriptCallTooDeep,  // caption of the box for a script call below the deepest call level
  kSceneEntryBad,  // a scene entry beyond the labels of its compiled script
  kMinchoFontFace,  // the built-in mincho face of double-byte text
  kUserFontLoadError,  // caption of the box for a user font that cannot be loaded
  kAutoSaveSubNotSet,  // an automatic save-data object beyond the extension table: sub-object %d
  kSaveSlotWriteFailed,  // a save slot could not be written; the old save is kept
  kSaveSlotLoadRefused,  // a save slot could not be loaded; the game goes on as it was
  kBackLogFirstMessage,  // the backlog's first line (double-byte text)
  kBackLogBarRule,  // the backlog's bar line: 23 horizontal rules
  kBackLogTitle,  // the backlog's title text
  kBackLogUpMark,  // the backlog's up mark as text
  kBackLogDownMark,  // the backlog's down mark as text
  kBackLogVoiceMark,  // the backlog's voice mark as text
  kBackLogStar,  // a backlog separator of one star
  kFullWidthSpace,  // one full-width space
  kHorizontalRule,  // one horizontal rule character
  kChoiceBackLogHeading,  // the choice screen's backlog heading (double-byte text)
  kChoiceDotLine,  // the choice screen's backlog line after a decision (double-byte text)
  kChoiceTimeOut,  // the choice screen's backlog line when the time ran out (double-byte text)
  kDebugVarLine,  // the debug overlay's line: variable name and value
  kDebugCursorMark,  // the debug overlay's cursor mark
  kConfigPageVarName,  // the configuration screen's default page variable
  kVarNameError,  // the variable name of a status graph or party field the setup list does not name
  kCardAppearVarName,  // the card screen's default appear control variable
  kCardEnableVarName,  // the card screen's default enable control variable
  kCardOnOkVarName,  // the card screen's default on-ok (placing) control variable
  kNameEntryFamilyName,  // the name entry's built-in fixed family name
  kNameEntryGivenName,  // the name entry's built-in fixed given name
  kKanjiEntryDebugTitle,  // the kanji entry's debug overlay: heading
  kKanjiEntryDebugCommitted,  // the kanji entry's debug overlay: committed-text label
  kKanjiEntryDebugConverting,  // the kanji entry's debug overlay: converting-text label
  kKanjiEntryDebugInput,  // the kanji entry's debug overlay: input-text label
  kSnowSheetMissing,  // neither snow sprite sheet could be loaded
  kPetalSheetMissing,  // neither petal sprite sheet could be loaded
  kTraceLagLine,  // trace line: the skip counter's lag ("%d")
  kTraceBackScriptLine,  // trace line: the back-script switch ("%d")
  kTraceMusicLine,  // the music numbers line: current and to restore ("%d %d")
  kDebugWindowTitle,  // debug mode's window title: script name and the two title texts ("%s", "%s", "%s")
  kItemErrorName,  // an item list's name that the file does not give
  kItemVarNameError,  // an item list's variable name that the file does not give
  kPlaceResultVarName,  // the place selection's default result variable
  kPlaceCharaVarName,  // the place selection's default character result variable
  kShopPointVarName,  // the shop's default point variable
  kObjectResultVarName,  // the object selection's default result variable
  kObjectAddResultVarName,  // the object selection's default add-item result variable
  kSceneDataWarningCaption,  // caption of the scene gallery's table warnings
  kSceneCharaCountMismatch,  // scene table and scene-voice list: "%d" characters against "%d"
  kSceneCountMismatch,  // scene table and scene-voice list: character "%d" has "%d" scenes against "%d"
  kChartOpenVarName,  // the route chart's default chart-unlock variable
  kChartSlotVarName,  // the route chart's default current-block variable
  kChartWorkVarName,  // the route chart's default previous-block variable
  kChartWorkVarName2,  // the route chart's default displayed-chart variable
  kChartFunctionTrace,  // debug output: a chart script function ran
  kChartExitGameTrace,  // debug output: the chart's return-to-title hook ran
  kChartEditSaved,  // the chart edit mode's save message ("%d": the chart from 0)
  kChartEditDrag,  // the chart edit mode's drag line ("%d": id, x, y)
  kChartAutoExtDataNotSet,  // the game lists no save data for the chart ("%d": its mode, "%s": its name)
  kHintSelectLabel,  // the hint selection's fixed label
  kHintPageLabel,  // the hint page's fixed label
  kZukanFlagVarName,  // the picture book's default seen-flag variable
  kZukanNumberVarName,  // the picture book's default return variable
  kMovieNumberVarName,  // the movie screen's default movie variable
  kUnknownEntry,  // an extras entry not yet known (double-byte text)
  kVoiceFileNotFound,  // voice library: a voice file not in the voice flag table ("%s", "%d", "%d")
  kVoiceControlVarNotFound,  // voice library: an unknown control variable ("%s", "%d", "%d")
  kPlayerFileUnreadable,  // a file stands there but could not be read and is left as it is ("%s" name, "%s" why)
  kSaveFolderLeadsOutside,  // the save folder in the game folder is a link leading out of it ("%s" its name)
  kPlayerFileReadOnly,  // a file the player made read-only is left as it is ("%s" name)
  kPlayerFileNotKept,  // no copy of a file could be kept aside, so it is left as it is ("%s" name, "%s" the copy, "%s" why)
  // Why a file could not be opened, read or written, as a box tells it (FileErrorCause).
  kCauseNotRegularFile,  // a FIFO, a device or a socket at the name
  kCauseFolder,  // a folder at the name
  kCauseNoPermission,  // no permission to read, write or search
  kCauseIoError,  // the disk gave an I/O error
  kCauseLeadsOutside,  // a link on the file's way leads out of the game folder
  kCauseLinkLeadsOutside,  // this link leads out of the game folder ("%s" the link)
  kCauseReadOnly,  // the player made the file read-only
  kCauseDiskFull,  // no space left on the disk
  kCauseQuota,  // the disk quota is used up
  kCauseFileTooLarge,  // past the largest file allowed (a file-size limit)
  kCauseReadOnlyDisk,  // a read-only file system
  kCauseLinkLoop,  // a link that cannot be followed (a loop, too many links)
  kCauseOtherNames,  // the file has other names (hard links)
  kCauseNoFile,  // no such file
  kCauseNotFolder,  // something that is no folder where a folder belongs
  kCauseNameTooLong,  // a name too long
  kCauseOutOfMemory,  // out of memory
  kCauseTooManyFiles,  // too many open files
  kCauseBusy,  // the file is in use
  kCauseOther,  // any other error ("%d" the errno)
  // The step of a write that failed, as a box tells it, before the cause in parentheses.
  kWriteStepNaming,  // no file name or no bytes
  kWriteStepResolving,  // the file's folder could not be opened
  kWriteStepReplacing,  // the old file could not be replaced
  kWriteStepCreating,  // the temporary file could not be made
  kWriteStepWriting,  // the bytes could not be written
  kWriteStepFlushing,  // the bytes could not be flushed
  kWriteStepSyncing,  // the file could not be synced to the disk
  kWriteStepClosing,  // the file could not be closed
  kWriteStepRenaming,  // the new file could not be renamed over the old one
  kWriteStepReadingCopied,  // the file to be copied could not be read
  kSaveSlotMissing,  // a save to no slot at all
  kCount
};

// The code page 932 form of a fixed text.
const std::string& FixedText(EFixedText id);
// The UTF-8 source form, for tests and tools.
const char* FixedTextUtf8(EFixedText id);

// Why a file could not be opened, read or written, as a box tells the player:
// the Japanese text (code page 932) for the errno, EINVAL read as the file
// opens give it (no regular file at the name) and EXDEV as the player's files
// are read (a link on the way leads out of the game folder).
std::string FileErrorCause(int error);

}  // namespace tsumugi
