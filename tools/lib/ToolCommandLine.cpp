/*
 * Sorts a tool's arguments into help, refusal or operands, and reads numbers given as text.
 * ReadOperands looks for help first, so --help wins even beside an unknown option or a wrong
 * number of operands. A wrong count alone leaves the complaint empty, and RefuseCommandLine then
 * prints just the usage. ReadRangedNumber prints nothing and leaves its complaint to the caller.
 */
#include "lib/ToolCommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tsumugi::tools {

bool AsksForHelp(const std::vector<std::string>& arguments) {
  for (const std::string& a : arguments)
    if (a == "--help" || a == "-h") return true;
  return false;
}

int PrintHelp(const SToolUsage& usage, FILE* out) {
  std::fputs(usage.usage, out);
  if (usage.about) {
    std::fputc('\n', out);
    std::fputs(usage.about, out);
  }
  return 0;
}

int RefuseCommandLine(const SToolUsage& usage, const std::string& complaint, FILE* err) {
  if (!complaint.empty()) std::fprintf(err, "%s: %s\n", usage.program, complaint.c_str());
  std::fputs(usage.usage, err);
  return 2;
}

std::string UnknownOption(const std::vector<std::string>& arguments, std::initializer_list<const char*> known) {
  for (const std::string& a : arguments) {
    // An empty argument and a lone "-" pass as operands, but "-5" counts as an option unless known
    // lists it.
    if (a.size() < 2 || a[0] != '-') continue;
    bool isKnown = false;
    for (const char* k : known) isKnown = isKnown || a == k;
    if (!isKnown) return "unknown option '" + a + "'";
  }
  return {};
}

std::optional<std::vector<std::string>> ReadOperands(int argc, char** argv, const SToolUsage& usage, size_t count,
                                                     int* status) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  if (AsksForHelp(arguments)) {
    *status = PrintHelp(usage, stdout);
    return std::nullopt;
  }
  const std::string unknown = UnknownOption(arguments);
  if (!unknown.empty() || arguments.size() != count) {
    *status = RefuseCommandLine(usage, unknown, stderr);
    return std::nullopt;
  }
  return arguments;
}

bool ReadRangedNumber(const std::string& label, const std::string& name, const std::string& value, long lo, long hi,
                      long* number, std::string* complaint) {
  const std::string range = " (" + name + " is " + std::to_string(lo) + " to " + std::to_string(hi) + ")";
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it, so an old ERANGE would refuse a good
  // number.
  errno = 0;
  const long read = std::strtol(value.c_str(), &end, 10);
  // strtol stops at the first character it cannot use, so "12x" leaves end short of the text's
  // end.
  if (value.empty() || end != value.c_str() + value.size()) {
    *complaint = label + " '" + value + "': not a number" + range;
    return false;
  }
  // On overflow strtol returns the nearest limit of long, which may lie within lo to hi, so errno
  // is tested too.
  if (errno == ERANGE || read < lo || read > hi) {
    *complaint = label + " '" + value + "': out of range" + range;
    return false;
  }
  *number = read;
  return true;
}

}  // namespace tsumugi::tools
