#pragma once

#include "filenameparser.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <vector>

namespace quorval {

// The two folders of bucket papers, listed in this order.
inline constexpr const char *FreeFolder = "free";
inline constexpr const char *PaidFolder = "paid";

// The paper files of one folder listing: names of the entries that end in ".json" (exactly so,
// in lower case), in listing order. Entries that are no objects or have no text name are left out.
[[nodiscard]] QStringList paperFileNames(const nlohmann::ordered_json &entries);

// One card of the catalogue: where the paper lies and what its name says.
struct PaperCard {
  QString folder;
  QString name;
  ParsedFileName parsed;

  // folder + "/" + name: the paper's path in the bucket.
  [[nodiscard]] QString filePath() const;
  // "Exam Date: <date>", or "Part A: 90 Marks" when the name holds no date.
  [[nodiscard]] QString subtitle() const;
};

// The cards of the catalogue: the free papers, then the paid ones, each in listing order.
[[nodiscard]] std::vector<PaperCard> paperCards(const QStringList &freeFiles, const QStringList &paidFiles);

} // namespace quorval
