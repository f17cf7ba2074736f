// The command line every tool shares: --help and -h give the usage on the
// standard output and the status 0; a command line that is none of the usage's
// forms gives the usage on stderr, after what is wrong with it when there is
// more to say than the usage (an unknown option, a number out of its range),
// and the status 2.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace tsumugi::tools {

struct SToolUsage {
  const char* program;  // "pack"
  const char* usage;    // the "usage: ..." lines, each ending in '\n'
  const char* about;    // what --help says after the usage (lines ending in '\n')
};

// True when one of the arguments is --help or -h.
bool AsksForHelp(const std::vector<std::string>& arguments);
// The usage and what it is about, on out; 0.
int PrintHelp(const SToolUsage& usage, FILE* out);
// "<program>: <complaint>" (when there is one) and the usage, on err; 2.
int RefuseCommandLine(const SToolUsage& usage, const std::string& complaint, FILE* err);
// The complaint for the first argument that looks like an option ("-x",
// "--x") and is none of known: "unknown option '--x'"; empty when there is none.
std::string UnknownOption(const std::vector<std::string>& arguments, std::initializer_list<const char*> known = {});

// The start of a tool that takes `count` operands and no option: the
// arguments after the program's name. Nothing when they ask for help or are
// no such command line: the help or the refusal has then been printed (on
// stdout or stderr) and *status holds the exit status.
std::optional<std::vector<std::string>> ReadOperands(int argc, char** argv, const SToolUsage& usage, size_t count,
                                                     int* status);

// Reads value as a whole decimal number from lo to hi into *number. False when
// it is not one; *complaint then says what is wrong with it:
// "<label> '<value>': not a number (<name> is <lo> to <hi>)", or "out of range".
bool ReadRangedNumber(const std::string& label, const std::string& name, const std::string& value, long lo, long hi,
                      long* number, std::string* complaint);

}  // namespace tsumugi::tools
