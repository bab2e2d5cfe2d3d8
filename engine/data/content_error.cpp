#include "engine/data/content_error.h"

#include "engine/core/log.h"

namespace tf {

std::string ContentError::ToString() const {
  std::string out = file.empty() ? std::string("-") : file;
  if (line > 0) out += ":" + std::to_string(line);
  out += ": ";
  out += object.empty() ? "-" : object;
  out += ": ";
  out += field.empty() ? "-" : field;
  out += ": ";
  out += message;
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

void ContentErrors::Log() const {
  for (const auto& e : _errors) tf::Log::Error(e.ToString());
}

}  // namespace tf
