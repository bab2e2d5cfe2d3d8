#pragma once
// The CSV dialect of the dialog files. The text is split into physical lines at LF, CR or CR LF
// (a line end at the very end starts no further line), and each line is scanned with five
// states. Only the quote, the comma and the line end are special; nothing is trimmed.
//
//   state          quote            comma              other            end of line
//   line start     -> quoted        empty value        append, unquoted end record (no values)
//   value start    -> quoted        empty value        append, unquoted empty value, end record
//   unquoted       append '"'       end value          append           end value and record
//   quoted         -> quote seen    append ','         append           append CR LF, stay quoted
//   quote seen     append '"',      end value          append, quoted   end value and record
//                  -> quoted
//
// The last line of a text without a final line end gets no end of line: when the text is
// exhausted, collected characters end a value, and a record holding values ends (so there a
// trailing comma or an empty quoted value adds no value). So a doubled quote in quotes is one quote, a quote inside an unquoted value is kept,
// a character after a closing quote continues the value as quoted ("ab"c,d is one value), a
// line break in quotes is stored as CR LF whatever the file uses, an empty line is a record
// with no values, and a trailing comma gives a trailing empty value.
#include <string>
#include <string_view>
#include <vector>

namespace tf {

struct CsvRecord {
  std::vector<std::string> values;
  int line = 1;  // the physical line (from 1) where the record starts
};

std::vector<CsvRecord> ParseDialogCsv(std::string_view text);

}  // namespace tf
