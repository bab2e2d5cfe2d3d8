// `tilefall check` reads every file under dialog/ as a character's dialog file: UTF-8 text in
// the dialect of dialog_csv.h, each record after the header with all six values.
#include <string>
#include <string_view>

#include "engine/data/content_check.h"
#include "engine/data/text_asset.h"
#include "game/dialog/dialog_table.h"

namespace tf {

namespace {

void CheckDialogFile(const std::string& path, std::string_view bytes, ContentErrors& errors) {
  if (path.size() < 4 || path.compare(path.size() - 4, 4, ".csv") != 0) {
    errors.Add(path, "-", "-", "dialog files are CSV files (.csv)");
    return;
  }
  if (const size_t bad = FindInvalidUtf8(bytes); bad != std::string_view::npos) {
    errors.Add(path, "-", "-", DescribeInvalidUtf8(bytes, bad));
    return;
  }
  for (const DialogTable::ShortRecord& record : DialogTable::FindShortRecords(bytes)) {
    errors.Add(path, "-", "-", "a record with " + DialogTable::Describe(record) + " (the game stops reading here)",
               record.line);
  }
}

const bool kRegistered = [] {
  ContentCheckers::Register("dialog", &CheckDialogFile);
  return true;
}();

}  // namespace

}  // namespace tf
