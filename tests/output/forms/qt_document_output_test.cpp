#include "output/forms/qt_document_output.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <map>
#include <optional>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTimer>

#include "base/ui.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

// One file of an OpenDocument package, read with unzip as any other program would.
QString PackageFile(const QString& odt, const QString& name) {
  QProcess unzip;
  unzip.start("unzip", {"-p", odt, name});
  if (!unzip.waitForFinished(10000)) return {};
  return QString::fromUtf8(unzip.readAllStandardOutput());
}

// The paragraphs of content.xml in order, each with the properties of its automatic style.
struct OdtParagraph {
  QString text;
  QString style;  // the style's properties, as written
};

std::vector<OdtParagraph> Paragraphs(const QString& content) {
  std::map<QString, QString> styles;
  static const QRegularExpression styleRe(R"re(<style:style style:name="([^"]+)"[^>]*>(.*?)</style:style>)re",
                                          QRegularExpression::DotMatchesEverythingOption);
  for (auto it = styleRe.globalMatch(content); it.hasNext();) {
    const auto m = it.next();
    styles[m.captured(1)] += m.captured(2);
  }
  std::vector<OdtParagraph> out;
  static const QRegularExpression paraRe(R"re(<text:p text:style-name="([^"]+)"\s*(/>|>(.*?)</text:p>))re",
                                         QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression spanRe(R"re(<text:span text:style-name="([^"]+)">)re");
  for (auto it = paraRe.globalMatch(content); it.hasNext();) {
    const auto m = it.next();
    QString inner = m.captured(3);
    // The writer indents its elements; blanks of the text itself are <text:s/> elements.
    inner.remove(QRegularExpression("\\n *"));
    QString style = styles[m.captured(1)];
    for (auto s = spanRe.globalMatch(inner); s.hasNext();) style += styles[s.next().captured(1)];
    // Runs of blanks are written as <text:s text:c="n"/>.
    static const QRegularExpression blanksRe(R"re(<text:s(?: text:c="(\d+)")?/>)re");
    QString text;
    int at = 0;
    for (auto b = blanksRe.globalMatch(inner); b.hasNext();) {
      const auto bm = b.next();
      text += inner.mid(at, bm.capturedStart() - at);
      text += QString(bm.captured(1).isEmpty() ? 1 : bm.captured(1).toInt(), ' ');
      at = bm.capturedEnd();
    }
    text += inner.mid(at);
    text.remove(QRegularExpression("<[^>]*>"));
    out.push_back({text, style});
  }
  return out;
}

TEST(QtDocumentOutputForm, ReportLinesAreParagraphsOfEightPointCourierNewInTheOdt) {
  TempDir dir;
  dir.Write("report.doc", "Market Totals\r\n\r\n  Sales      1,234\r\n");
  QStringList opened;
  ScriptedUi ui;
  QtDocumentOutput word(nullptr, ui, [&opened](const QString& path, const OpenerVerdict& verdict) {
    opened << path;
    verdict(true);
  });
  // A name ending in "doc" is read as report text.
  ASSERT_TRUE(StartWord(ui, word, dir.File("report.doc")));
  ASSERT_EQ(opened.size(), 1);
  const QString content = PackageFile(opened[0], "content.xml");
  ASSERT_FALSE(content.isEmpty());
  const std::vector<OdtParagraph> paragraphs = Paragraphs(content);
  ASSERT_EQ(paragraphs.size(), 3u) << content.toStdString();
  const QStringList lines = {"Market Totals", "", "  Sales      1,234"};
  for (int i = 0; i < 3; ++i) {
    const OdtParagraph& p = paragraphs[static_cast<size_t>(i)];
    EXPECT_EQ(p.text, lines[i]) << i;
    // An empty paragraph carries no text, so Qt's writer gives it no font of its own.
    if (!lines[i].isEmpty()) {
      EXPECT_TRUE(p.style.contains("Courier New")) << p.style.toStdString();
      EXPECT_TRUE(p.style.contains("fo:font-size=\"8pt\"")) << p.style.toStdString();
    }
    EXPECT_TRUE(p.style.contains("fo:margin-bottom=\"2pt\"")) << p.style.toStdString();
    EXPECT_FALSE(p.style.contains("fo:font-weight=\"bold\"")) << p.style.toStdString();
  }
  EXPECT_TRUE(ui.boxes.empty());
  QFile::remove(opened[0]);

  // An empty report: a document without text.
  dir.Write("empty.txt", "");
  ASSERT_TRUE(StartWord(ui, word, dir.File("empty.txt")));
  ASSERT_EQ(opened.size(), 2);
  for (const OdtParagraph& p : Paragraphs(PackageFile(opened[1], "content.xml"))) EXPECT_TRUE(p.text.isEmpty());
  QFile::remove(opened[1]);
}

// Without an application for it the document stays where it was written, and the message says
// where that is.
TEST(QtDocumentOutputForm, NothingToOpenItKeepsTheDocumentAndSaysWhere) {
  TempDir dir;
  dir.Write("r.txt", "line\r\n");
  ScriptedUi ui;
  QtDocumentOutput none(nullptr, ui, [](const QString&, const OpenerVerdict& verdict) { verdict(false); });
  ui.Answer(Answer::OK);
  EXPECT_FALSE(StartWord(ui, none, dir.File("r.txt")));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, std::string(kDocumentKept) + none.LastFile().toStdString());
  EXPECT_EQ(ui.boxes[0].title, "MS Word");
  ASSERT_TRUE(QFile::exists(none.LastFile()));
  EXPECT_EQ(Paragraphs(PackageFile(none.LastFile(), "content.xml")).front().text, "line");
  QFile::remove(none.LastFile());
}

// The page layout the styles give the document, attribute by attribute.
std::map<QString, QString> PageLayout(const QString& styles) {
  std::map<QString, QString> out;
  static const QRegularExpression layoutRe(R"re(<style:page-layout-properties([^>]*)/>)re");
  const auto m = layoutRe.match(styles);
  if (!m.hasMatch()) return out;
  static const QRegularExpression attrRe(R"re(([\w:-]+)="([^"]*)")re");
  for (auto it = attrRe.globalMatch(m.captured(1)); it.hasNext();) {
    const auto a = it.next();
    out[a.captured(1)] = a.captured(2);
  }
  return out;
}

// A report wider than a portrait page opens on a landscape page of the set-up's paper and margins,
// on the master page the first paragraph names.
TEST(QtDocumentOutputForm, TheDocumentCarriesItsPageLayout) {
  TempDir dir;
  dir.Write("wide.txt", "Neighbourhood\r\n" + std::string(114, '-') + "|\r\n");
  dir.Write("narrow.txt", "Totals\r\n");
  QStringList opened;
  ScriptedUi ui;
  QtDocumentOutput word(nullptr, ui, [&opened](const QString& path, const OpenerVerdict& verdict) {
    opened << path;
    verdict(true);
  });
  ASSERT_TRUE(StartWord(ui, word, dir.File("wide.txt")));
  ASSERT_TRUE(StartWord(ui, word, dir.File("narrow.txt")));
  ASSERT_EQ(opened.size(), 2);
  const std::map<QString, QString> wide = PageLayout(PackageFile(opened[0], "styles.xml"));
  const std::map<QString, QString> narrow = PageLayout(PackageFile(opened[1], "styles.xml"));
  EXPECT_EQ(wide, (std::map<QString, QString>{{"fo:page-width", "11in"},
                                              {"fo:page-height", "8.5in"},
                                              {"style:print-orientation", "landscape"},
                                              {"fo:margin-top", "0.5in"},
                                              {"fo:margin-bottom", "0.5in"},
                                              {"fo:margin-left", "0.5in"},
                                              {"fo:margin-right", "0.5in"}}));
  EXPECT_EQ(narrow.at("fo:page-width"), "8.5in");
  EXPECT_EQ(narrow.at("fo:page-height"), "11in");
  EXPECT_EQ(narrow.at("style:print-orientation"), "portrait");
  const QString styles = PackageFile(opened[0], "styles.xml");
  EXPECT_TRUE(styles.contains(R"(<style:master-page style:name="Standard" style:page-layout-name="Page"/>)"));
  EXPECT_TRUE(PackageFile(opened[0], "content.xml").contains(R"(style:master-page-name="Standard")"));
  EXPECT_TRUE(PackageFile(opened[0], "META-INF/manifest.xml").contains(R"(manifest:full-path="styles.xml")"));
  // The wide line is one paragraph, whole.
  const std::vector<OdtParagraph> paragraphs = Paragraphs(PackageFile(opened[0], "content.xml"));
  ASSERT_EQ(paragraphs.size(), 2u);
  EXPECT_EQ(paragraphs[1].text.toStdString(), std::string(114, '-') + "|");
  for (const QString& f : opened) QFile::remove(f);
  EXPECT_TRUE(ui.boxes.empty());
}

// A folder that cannot take the document: the message says which and why. A temporary folder
// the environment names that is no folder gives way to the system's.
TEST(QtDocumentOutputForm, AFolderThatCannotTakeTheDocumentIsNamed) {
  TempDir dir;
  dir.Write("r.txt", "line\r\n");
  const std::string prefix = std::string(kDocumentNotWritten);
  const auto shows = [](const QString&, const OpenerVerdict& verdict) { verdict(true); };
  {
    const QString missing = QString::fromStdString(dir.File("gone"));
    ScriptedUi ui;
    QtDocumentOutput word(nullptr, ui, shows, missing);
    ui.Answer(Answer::OK);
    EXPECT_FALSE(StartWord(ui, word, dir.File("r.txt")));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text.rfind(prefix + missing.toStdString() + ": ", 0), 0u) << ui.boxes[0].text;
    EXPECT_GT(ui.boxes[0].text.size(), prefix.size() + missing.size() + 2);
    EXPECT_EQ(ui.boxes[0].title, "Error");
  }
  {
    // A full folder: the short write's reason is the one the system gives.
    const QString full = QString::fromStdString(dir.File("full"));
    ASSERT_TRUE(QDir().mkdir(full));
    ScriptedUi ui;
    QtDocumentOutput word(nullptr, ui, shows, full);
    ui.Answer(Answer::OK);
    struct rlimit was {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
    const auto signal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = was;
    small.rlim_cur = 600;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool shown = StartWord(ui, word, dir.File("r.txt"));
    ::setrlimit(RLIMIT_FSIZE, &was);
    std::signal(SIGXFSZ, signal);
    EXPECT_FALSE(shown);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{prefix + full.toStdString() + ": Disk full"});
    EXPECT_TRUE(QDir(full).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
  }
  {
    const QByteArray tmpdir = qgetenv("TMPDIR");
    const bool hadTmpdir = qEnvironmentVariableIsSet("TMPDIR");
    ASSERT_TRUE(qputenv("TMPDIR", QByteArray::fromStdString(dir.File("no/such/folder"))));
    ScriptedUi ui;
    QtDocumentOutput word(nullptr, ui, shows);
    EXPECT_TRUE(StartWord(ui, word, dir.File("r.txt")));
    if (hadTmpdir)
      qputenv("TMPDIR", tmpdir);
    else
      qunsetenv("TMPDIR");
    EXPECT_EQ(QFileInfo(word.LastFile()).path(), QString(P_tmpdir));
    EXPECT_TRUE(QFile::exists(word.LastFile()));
    EXPECT_TRUE(ui.boxes.empty());
    QFile::remove(word.LastFile());
  }
}

// The desktop's opener is believed by its exit status, which comes while the windows stay live:
// meanwhile the status says the document is being opened; a failure (no application for the
// type) keeps the document and says where.
TEST(QtDocumentOutputForm, TheOpenersFailureIsSeenWhenItComes) {
  TempDir dir;
  dir.Write("r.txt", "line\r\n");
  // An opener that waits for what it started, as xdg-open may wait for the word processor.
  dir.Write("waits.sh", "sleep 60\n");
  const auto verdictOf = [](const QString& program, const std::string& file, int waitMs) {
    std::optional<bool> said;
    int verdicts = 0;
    QObject owner;
    RunDesktopOpener(&owner, program, QString::fromStdString(file), waitMs, [&](bool shown) {
      said = shown;
      ++verdicts;
    });
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
      if (said) loop.quit();
    });
    poll.start(5);
    if (!said) loop.exec();
    // The end after the time says nothing more.
    for (QProcess* running : owner.findChildren<QProcess*>()) {
      running->kill();
      running->waitForFinished();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(verdicts, 1);
    return said.value_or(false);
  };
  const struct {
    const char* program;
    const char* file;
    int waitMs;
    bool shown;
  } openers[] = {{"true", "r.txt", 60000, true},
                 {"false", "r.txt", 60000, false},
                 {"/no/such/opener", "r.txt", 60000, false},
                 {"sh", "waits.sh", 0, true}};
  for (const auto& o : openers) {
    SCOPED_TRACE(o.program);
    EXPECT_EQ(verdictOf(o.program, dir.File(o.file), o.waitMs), o.shown);
  }

  ScriptedUi ui;
  ui.Answer(Answer::OK);
  QtDocumentOutput word(nullptr, ui, [&word](const QString& path, OpenerVerdict verdict) {
    RunDesktopOpener(&word, "false", path, 60000, std::move(verdict));
  });
  // Handed over, not yet refused: nothing to say but that it is being opened.
  EXPECT_TRUE(StartWord(ui, word, dir.File("r.txt")));
  EXPECT_TRUE(ui.boxes.empty());
  const std::string opening = std::string(kDocumentOpening) + word.LastFile().toStdString();
  EXPECT_EQ(ui.statuses, std::vector<std::string>{opening});
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (!ui.boxes.empty()) loop.quit();
  });
  poll.start(5);
  loop.exec();
  EXPECT_EQ(ui.Texts(), std::vector<std::string>{std::string(kDocumentKept) + word.LastFile().toStdString()});
  EXPECT_EQ(ui.boxes[0].title, "MS Word");
  EXPECT_EQ(ui.statuses, (std::vector<std::string>{opening, ""}));
  EXPECT_TRUE(QFile::exists(word.LastFile()));
  QFile::remove(word.LastFile());
}

}  // namespace
}  // namespace tavri
