/*
 * Converts texts and file paths between the program's byte strings and QString, and turns filter
 * strings into Qt's form. Texts and paths have separate pairs of functions because their bytes are
 * encoded differently; mixing them would garble names with accented letters.
 */
#include "shell/gui/qt_text.h"

#include <QFile>

namespace tv::gui {

QString ToQt(const std::string& latin1) {
  return QString::fromLatin1(latin1.data(), qsizetype(latin1.size()));
}

std::string FromQt(const QString& text) {
  QByteArray bytes = text.toLatin1();
  return std::string(bytes.constData(), size_t(bytes.size()));
}

QString PathToQt(const std::string& path) {
  return QFile::decodeName(QByteArray(path.data(), qsizetype(path.size())));
}

std::string PathFromQt(const QString& path) {
  QByteArray bytes = QFile::encodeName(path);
  return std::string(bytes.constData(), size_t(bytes.size()));
}

namespace {

QString QtPatterns(const QString& patterns) {
  QStringList out;
  auto add = [&out](const QString& p) {
    if (!p.isEmpty() && !out.contains(p)) out << p;
  };
  for (QString p : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    p = p.trimmed();
    if (p == QLatin1String("*.*")) p = QStringLiteral("*");
    add(p);
    add(p.toLower());
  }
  return out.join(QLatin1Char(' '));
}

}  // namespace

QStringList QtNameFilters(const std::string& filter) {
  QStringList parts = ToQt(filter).split(QLatin1Char('|'));
  QStringList filters;
  // Takes name and pattern two at a time; a last name without a pattern is ignored, so
  // "DEM|*.DEM|Rest" gives one filter.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString name = parts[i].trimmed();
    QString patterns = QtPatterns(parts[i + 1]);
    // An empty pattern list still takes its place, so that filter indices
    // keep pointing at the same pairs.
    if (patterns.isEmpty()) patterns = QStringLiteral("*");
    if (name.isEmpty()) name = patterns;
    filters << name + QStringLiteral(" (") + patterns + QLatin1Char(')');
  }
  if (filters.isEmpty()) filters << QStringLiteral("All files (*)");
  return filters;
}

}  // namespace tv::gui
