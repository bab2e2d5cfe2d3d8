/*
 * Collects content problems, renders each as one line of text, and keeps a tally for the whole
 * process. Add and Append only grow a list; Lines and Log turn its entries into text through
 * ToString. Collecting alone does not touch the tally: it rises when Log writes a list out or when
 * Note is called directly. Log leaves the list as it was, so logging the same list twice counts
 * its entries twice.
 */
#include "engine/data/content_error.h"

#include <atomic>
#include <string_view>

#include "engine/core/log.h"

namespace tf {

namespace {
// Names from content may hold any byte: control characters (NUL, escapes, line breaks) are
// written as JSON writes them, so that the line stays one whole line and shows what is there.
void AppendVisible(std::string& out, std::string_view text) {
  static const char* const kHex = "0123456789abcdef";
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up are negative; unconverted they would pass for
    // control characters and break up UTF-8 names.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      out += c;
      continue;
    }
    out += "\\u00";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xf];
  }
}
}  // namespace

std::string ContentError::ToString() const {
  std::string out;
  AppendVisible(out, file.empty() ? std::string_view("-") : std::string_view(file));
  if (line > 0) out += ":" + std::to_string(line);
  out += ": ";
  AppendVisible(out, object.empty() ? std::string_view("-") : std::string_view(object));
  out += ": ";
  AppendVisible(out, field.empty() ? std::string_view("-") : std::string_view(field));
  out += ": ";
  AppendVisible(out, message);
  return out;
}

void ContentErrors::Add(std::string file, std::string object, std::string field, std::string message, int line) {
  _errors.push_back({std::move(file), line, std::move(object), std::move(field), std::move(message)});
}

void ContentErrors::Append(const ContentErrors& other) {
  _errors.insert(_errors.end(), other._errors.begin(), other._errors.end());
}

std::vector<std::string> ContentErrors::Lines() const {
  std::vector<std::string> out;
  out.reserve(_errors.size());
  for (const auto& e : _errors) out.push_back(e.ToString());
  return out;
}

namespace {
std::atomic<size_t>& ProblemCount() {
  static std::atomic<size_t> count{0};
  return count;
}
}  // namespace

void ContentProblems::Note(size_t count) { ProblemCount() += count; }

size_t ContentProblems::Count() { return ProblemCount().load(); }

void ContentErrors::Log() const {
  for (const auto& e : _errors) tf::Log::Error(e.ToString());
  ContentProblems::Note(_errors.size());
}

}  // namespace tf
