// The interface a script machine calls back through: every instruction that is
// neither control flow nor an expression goes to its owner, the game object.
#pragma once

#include <cstdint>

namespace tsumugi {

class CScriptCallBack {
 public:
  CScriptCallBack() = default;
  virtual ~CScriptCallBack() = default;
  CScriptCallBack(const CScriptCallBack&) = delete;
  CScriptCallBack& operator=(const CScriptCallBack&) = delete;

  // Messages, choices, system commands and script calls; text is the command's
  // string (a message, a script name) or null.
  virtual int SystemCommand(int32_t code, int32_t value, const char* text, int32_t extra) = 0;
  // A string handed over just before a system command.
  virtual void SetCommandString(int32_t code, int32_t value, const char* text) = 0;
  virtual void UserCommand(int32_t number, int32_t count, const int32_t* values) = 0;
  virtual int UserFunction(int32_t number, int32_t count, const int32_t* values) = 0;
  virtual int32_t GetVar(int32_t number) = 0;
  virtual int32_t GetSystemVar(int32_t number) = 0;
  virtual void SetVar(int32_t number, int32_t value) = 0;

 protected:
  int32_t scriptInterfaceWord_ = 0;
};

}  // namespace tsumugi
