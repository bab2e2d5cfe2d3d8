#pragma once
// The lines of one speaking character, read from its CSV file (dialect in dialog_csv.h) when
// its scene starts. Six columns: id, entity_id, entity_name, title_dialog, content_dialog_male,
// content_dialog_female; the first record is a header and is skipped unchecked, values past the
// sixth are ignored. Look-ups compare a column with exact, case-sensitive equality.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/asset.h"
#include "engine/data/text_asset.h"
#include "engine/data/type_registry.h"

namespace tf {

// Shared settings of dialog canvases (an asset, content/assets/DialogDefaultData.json).
class DialogDefaultData : public Asset {
  TF_ASSET(DialogDefaultData)
 public:
  std::string TapToTalkDefaultText;
};

class DialogTable : public Component {
  TF_COMPONENT(DialogTable)
 public:
  static constexpr size_t kColumns = 6;

  struct Row {
    std::string content_dialog_female;
    std::string content_dialog_male;
    std::string entity_id;
    std::string entity_name;
    std::string id;
    std::string title_dialog;
  };

  // Level data: the CSV file.
  std::shared_ptr<TextAsset> file;

  void Start() override { Load(file.get()); }

  // Reads the file into the rows. A record after the header with fewer than six values (an
  // empty line is one) ends the load with an error in the log: the rows before it stay and the
  // table does not count as loaded. With no file nothing is loaded.
  void Load(const TextAsset* csv);
  bool IsLoaded() const { return isLoaded; }
  // The rows themselves, in file order, header excluded.
  const std::vector<Row>& GetRowList() const { return rowList; }
  int NumRows() const { return static_cast<int>(rowList.size()); }
  // The row at position i in file order; null outside 0 .. NumRows() - 1.
  const Row* GetAt(int i) const;

  // The first row in file order whose column equals `find`, or null; FindAll_*: every such row,
  // in file order.
  const Row* Find_id(std::string_view find) const { return FindFirst(&Row::id, find); }
  std::vector<Row> FindAll_id(std::string_view find) const { return FindEvery(&Row::id, find); }
  const Row* Find_entity_id(std::string_view find) const { return FindFirst(&Row::entity_id, find); }
  std::vector<Row> FindAll_entity_id(std::string_view find) const { return FindEvery(&Row::entity_id, find); }
  const Row* Find_entity_name(std::string_view find) const { return FindFirst(&Row::entity_name, find); }
  std::vector<Row> FindAll_entity_name(std::string_view find) const { return FindEvery(&Row::entity_name, find); }
  const Row* Find_title_dialog(std::string_view find) const { return FindFirst(&Row::title_dialog, find); }
  std::vector<Row> FindAll_title_dialog(std::string_view find) const { return FindEvery(&Row::title_dialog, find); }
  const Row* Find_content_dialog_male(std::string_view find) const { return FindFirst(&Row::content_dialog_male, find); }
  std::vector<Row> FindAll_content_dialog_male(std::string_view find) const {
    return FindEvery(&Row::content_dialog_male, find);
  }
  const Row* Find_content_dialog_female(std::string_view find) const {
    return FindFirst(&Row::content_dialog_female, find);
  }
  std::vector<Row> FindAll_content_dialog_female(std::string_view find) const {
    return FindEvery(&Row::content_dialog_female, find);
  }

  // The records of a dialog file that would end its load (fewer than six values), in file
  // order; none for a file that loads whole.
  struct ShortRecord {
    int line;  // where the record starts
    size_t values;
  };
  static std::vector<ShortRecord> FindShortRecords(std::string_view csv);
  // "3 values, 6 expected"
  static std::string Describe(const ShortRecord& record);

 private:
  using Column = std::string Row::*;
  const Row* FindFirst(Column column, std::string_view find) const;
  std::vector<Row> FindEvery(Column column, std::string_view find) const;

  bool isLoaded = false;
  std::vector<Row> rowList;
};

}  // namespace tf
