/*
 * Turns folder listings into paper cards. paperFileNames filters raw listing entries down to .json
 * names, and paperCards pairs each name with its folder and parsed file name, free before paid.
 */
#include "paperlisting.h"

#include "helpers.h"

namespace quorval {

QStringList paperFileNames(const nlohmann::ordered_json &entries) {
  QStringList names;
  if (!entries.is_array())
    return names;
  for (const auto &entry : entries) {
    if (!entry.is_object())
      continue;
    const auto name = entry.find("name");
    if (name == entry.end() || !name->is_string())
      continue;
    const QString text = fromUtf8Exact(name->get_ref<const std::string &>());
    // The check is case-sensitive, so "A.JSON" is left out.
    if (text.endsWith(QLatin1String(".json"), Qt::CaseSensitive))
      names.append(text);
  }
  return names;
}

QString PaperCard::filePath() const {
  return folder + QLatin1Char('/') + name;
}

QString PaperCard::subtitle() const {
  return parsed.date.isEmpty() ? QStringLiteral("Part A: 90 Marks") : QStringLiteral("Exam Date: ") + parsed.date;
}

std::vector<PaperCard> paperCards(const QStringList &freeFiles, const QStringList &paidFiles) {
  std::vector<PaperCard> cards;
  // Reserving the combined count means pushing every card never reallocates.
  cards.reserve(static_cast<std::size_t>(freeFiles.size() + paidFiles.size()));
  const auto add = [&cards](const char *folder, const QStringList &names) {
    // Each card stores its folder, so filePath can rebuild the bucket path from the card alone.
    for (const QString &name : names)
      cards.push_back(PaperCard{QString::fromLatin1(folder), name, parseFileName(name)});
  };
  add(FreeFolder, freeFiles);
  add(PaidFolder, paidFiles);
  return cards;
}

} // namespace quorval
