#include "output/forms/qt_document_output.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QUrl>

namespace tavri {

QtDocumentOutput::QtDocumentOutput(QObject* parent, std::function<bool(const QString&)> opener)
    : QObject(parent), opener_(std::move(opener)) {}

DocumentHandOff QtDocumentOutput::NewDocument() { return WriteAndOpen({}); }

DocumentHandOff QtDocumentOutput::OpenDocument(const std::vector<DocParagraph>& paragraphs) {
  return WriteAndOpen(paragraphs);
}

DocumentHandOff QtDocumentOutput::WriteAndOpen(const std::vector<DocParagraph>& paragraphs) {
  QTextDocument doc;
  QTextCursor cursor(&doc);
  for (size_t i = 0; i < paragraphs.size(); ++i) {
    const DocParagraph& p = paragraphs[i];
    QTextBlockFormat block;
    // Block margins are pixels at 96 to the inch, which the ODF writer turns into points.
    block.setBottomMargin(p.spaceAfter * 96.0 / 72.0);
    QTextCharFormat chars;
    chars.setFontFamilies({QString::fromStdString(p.fontName)});
    // The ODF writer names the family from this property.
    chars.setProperty(QTextFormat::FontFamily, QString::fromStdString(p.fontName));
    if (p.fontSize > 0) chars.setFontPointSize(p.fontSize);
    chars.setFontWeight(p.bold ? QFont::Bold : QFont::Normal);
    if (i == 0) {
      cursor.setBlockFormat(block);
      cursor.setBlockCharFormat(chars);
    } else {
      cursor.insertBlock(block, chars);
    }
    cursor.insertText(QString::fromStdString(p.text), chars);
  }
  // A name of its own in the temporary folder, kept after the program ends for the application
  // that shows it; the document goes in through a temporary file beside it.
  QTemporaryFile name(QDir::tempPath() + "/TavriPro-XXXXXX.odt");
  name.setAutoRemove(false);
  if (!name.open()) return {};
  const QString path = name.fileName();
  name.close();
  // The writer closes its device when it ends, which a QSaveFile may not see: the document goes
  // into memory first, then through the save file.
  QBuffer bytes;
  bytes.open(QIODevice::WriteOnly);
  QTextDocumentWriter writer(&bytes, "ODF");
  QSaveFile file(path);
  if (!writer.write(&doc) || !file.open(QIODevice::WriteOnly) || file.write(bytes.data()) != bytes.data().size() ||
      !file.commit()) {
    QFile::remove(path);
    return {};
  }
  lastFile_ = path;
  // A document no application shows stays for the user to open some other way.
  const bool opened = opener_ ? opener_(path) : QDesktopServices::openUrl(QUrl::fromLocalFile(path));
  return {true, opened, path.toStdString()};
}

}  // namespace tavri
