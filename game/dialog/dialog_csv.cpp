#include "game/dialog/dialog_csv.h"

namespace tf {

namespace {

enum class CsvState { LineStart, ValueStart, Unquoted, Quoted, QuoteSeen };

class CsvScanner {
 public:
  explicit CsvScanner(std::vector<CsvRecord>& out) : _out(out) {}

  // The last line of a text that does not end with a line end has no end of its own: the end
  // of the text closes it.
  void Line(std::string_view line, int number, bool hasEnd) {
    if (_state == CsvState::LineStart) _record.line = number;
    for (const char c : line) Char(c);
    if (hasEnd) EndOfLine();
  }

  void EndOfText() {
    if (!_value.empty()) EndValue();
    if (!_record.values.empty()) EndRecord();
  }

 private:
  void Char(char c) {
    switch (_state) {
      case CsvState::LineStart:
      case CsvState::ValueStart:
        if (c == '"') {
          _state = CsvState::Quoted;
        } else if (c == ',') {
          EndValue();
          _state = CsvState::ValueStart;
        } else {
          _value += c;
          _state = CsvState::Unquoted;
        }
        break;
      case CsvState::Unquoted:
        if (c == ',') {
          EndValue();
          _state = CsvState::ValueStart;
        } else {
          _value += c;  // a quote here is an ordinary character
        }
        break;
      case CsvState::Quoted:
        if (c == '"') {
          _state = CsvState::QuoteSeen;
        } else {
          _value += c;
        }
        break;
      case CsvState::QuoteSeen:
        if (c == ',') {
          EndValue();
          _state = CsvState::ValueStart;
        } else {
          _value += c;  // a doubled quote, or text after the closing quote: still quoted
          _state = CsvState::Quoted;
        }
        break;
    }
  }

  void EndOfLine() {
    switch (_state) {
      case CsvState::LineStart:
        EndRecord();
        break;
      case CsvState::ValueStart:
      case CsvState::Unquoted:
      case CsvState::QuoteSeen:
        EndValue();
        EndRecord();
        _state = CsvState::LineStart;
        break;
      case CsvState::Quoted:
        _value += "\r\n";  // the value goes on on the next line
        break;
    }
  }

  void EndValue() {
    _record.values.push_back(std::move(_value));
    _value.clear();
  }

  void EndRecord() {
    _out.push_back(std::move(_record));
    _record = CsvRecord{};
  }

  std::vector<CsvRecord>& _out;
  CsvState _state = CsvState::LineStart;
  CsvRecord _record;
  std::string _value;
};

}  // namespace

std::vector<CsvRecord> ParseDialogCsv(std::string_view text) {
  std::vector<CsvRecord> records;
  CsvScanner scanner(records);
  size_t start = 0;
  int number = 1;
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      scanner.Line(text.substr(start), number, false);
      break;
    }
    scanner.Line(text.substr(start, end - start), number++, true);
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  scanner.EndOfText();
  return records;
}

}  // namespace tf
