/*
 * Supplies the headless host's message boxes and instance locks, and wires its services together.
 * A shown box is recorded with its picture, offered to the whileOpen callback, then answered from
 * the script or by a default. A lock is a name in its owner's set for as long as the lock object
 * lives. The seam holds pointers to the host's own members, so an installed host must outlive its
 * use.
 */
#include "host/headless/HeadlessHost.h"

#include <optional>

#include "host/CMessageBoxDialog.h"
#include "host/CloseRequest.h"

namespace tsumugi {

void CRecordingMessageBoxes::Prepare(std::string_view text, std::string_view caption, EMessageBoxButtons buttons,
                                     EMessageBoxIcon icon) {
  SPrepared box{std::string(text), std::string(caption), buttons, icon,
                std::make_unique<CMessageBoxDialog>(fonts_, text, buttons, icon)};
  box.dialog->Picture();
  prepared_.push_back(std::move(box));
}

EMessageBoxAnswer CRecordingMessageBoxes::Show(std::string_view text, std::string_view caption,
                                               EMessageBoxButtons buttons, EMessageBoxIcon icon) {
  std::optional<CMessageBoxDialog> drawnNow;
  CMessageBoxDialog* dialog = nullptr;
  // All four properties must match. The entry stays in the list, so a repeated box uses the same
  // dialog again, reset each time.
  for (SPrepared& box : prepared_) {
    if (box.text == text && box.caption == caption && box.buttons == buttons && box.icon == icon) {
      dialog = box.dialog.get();
      dialog->Reset();
      break;
    }
  }
  if (!dialog) dialog = &drawnNow.emplace(fonts_, text, buttons, icon);
  shown_.push_back({std::string(text), std::string(caption), buttons, icon, dialog->Width(), dialog->Height(),
                    dialog->Picture()});
  if (whileOpen) {
    whileOpen(shown_.back());
    // Asked to end while it was open: the box closes as the program's does.
    if (CloseRequested()) return dialog->CancelAnswer();
  }
  if (!answers_.empty()) {
    // A box ended by a close request returns earlier and uses up no scripted answer.
    EMessageBoxAnswer a = answers_.front();
    answers_.pop_front();
    return a;
  }
  return buttons == EMessageBoxButtons::kYesNo ? EMessageBoxAnswer::kNo : EMessageBoxAnswer::kOk;
}

class CInProcessLock final : public IInstanceLock {
 public:
  CInProcessLock(CInProcessInstanceLocks* owner, std::string name) : owner_(owner), name_(std::move(name)) {}
  // Frees the name for the next Acquire; the owner must therefore outlive its locks.
  ~CInProcessLock() override { owner_->held_.erase(name_); }

 private:
  CInProcessInstanceLocks* owner_;
  std::string name_;
};

std::unique_ptr<IInstanceLock> CInProcessInstanceLocks::Acquire(std::string_view name, ELockResult* result) {
  std::string key(name);
  // insert reports false for a name already in the set and leaves the set as it was.
  if (!held_.insert(key).second) {
    *result = ELockResult::kAlreadyHeld;
    return nullptr;
  }
  *result = ELockResult::kAcquired;
  return std::make_unique<CInProcessLock>(this, key);
}

CHeadlessHost::CHeadlessHost() {
  seam_.clock = &clock;
  seam_.messageBoxes = &messageBoxes;
  seam_.folders = &folders;
  seam_.locks = &locks;
  seam_.windows = &windows;
  seam_.audio = &audio;
  seam_.movies = &movies;
  seam_.systemVolume = &systemVolume;
  seam_.fonts = &fonts;
  seam_.textInput = &textInput;
}

}  // namespace tsumugi
