// The console converter, run as the photo pages run it.
#include "TestSupport.h"

#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

namespace {
// Output holds standard output alone; what goes to the error stream is not kept.
struct TRun {
  int Code;
  QString Output;
};

// Runs the converter to its end, for at most 20 seconds. The output is decoded with the local
// encoding.
TRun Convert(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(VYM_CONVERTER), args);
  EXPECT_TRUE(p.waitForFinished(20000));
  return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput())};
}

TEST(Converter, ResizesIntoTheBoxAndReportsTheOutput) {
  TTempFolder folder;
  QImage image(800, 400, QImage::Format_RGB32);
  image.fill(Qt::red);
  const QString in = folder.File(QStringLiteral("photo.bmp"));
  ASSERT_TRUE(image.save(in, "BMP"));
  const QString out = folder.File(QStringLiteral("temp.png"));
  // The box is 200 by 200 and the ratio is kept, so the smaller factor rules: 200/800 is 1/4,
  // against 200/400 for the height. 800x400 becomes 200x100.
  const TRun run = Convert({QStringLiteral("-out"), QStringLiteral("png"), QStringLiteral("-resize"),
                            QStringLiteral("200"), QStringLiteral("200"), QStringLiteral("-rflag"),
                            QStringLiteral("decr"), QStringLiteral("-ratio"), QStringLiteral("-o"), out, in});
  EXPECT_EQ(run.Code, 0);
  EXPECT_EQ(run.Output.trimmed(), QStringLiteral("Conversion of %1 into %2 OK").arg(in, out));
  EXPECT_EQ(QImage(out).size(), QSize(200, 100));
  // Only smaller: a picture inside the box keeps its size.
  const TRun same = Convert({QStringLiteral("-resize"), QStringLiteral("2000"), QStringLiteral("2000"),
                             QStringLiteral("-rflag"), QStringLiteral("decr"), QStringLiteral("-ratio"), in});
  EXPECT_EQ(same.Code, 0);
  // Neither a format nor an output name was given: the result is a jpg beside the input, under the
  // same base name.
  EXPECT_EQ(QImage(folder.File(QStringLiteral("photo.jpg"))).size(), QSize(800, 400));
}

TEST(Converter, AFileWithoutExtensionGetsTheFormatsOne) {
  TTempFolder folder;
  QImage image(10, 10, QImage::Format_RGB32);
  image.fill(Qt::blue);
  // The name has no extension, so the format is given to save() explicitly and the converter
  // cannot learn it from the name.
  const QString in = folder.File(QStringLiteral("photo1"));
  ASSERT_TRUE(image.save(in, "PNG"));
  const TRun run = Convert({in});
  EXPECT_EQ(run.Code, 0);
  EXPECT_TRUE(run.Output.contains(QStringLiteral(" into ") + in + QStringLiteral(".jpg OK")))
      << run.Output.toStdString();
}

TEST(Converter, NotAPictureExitsWithMinusTwo) {
  TTempFolder folder;
  const QString in = folder.Write(QStringLiteral("text.jpg"), "not a picture");
  const TRun run = Convert({in});
  EXPECT_EQ(run.Code, 254);  // -2 as the system reports an exit status
  EXPECT_TRUE(run.Output.isEmpty());
  // The input is the same text file, yet the code is 1 and not 254: the unsupported format is
  // refused before the picture matters.
  EXPECT_EQ(Convert({QStringLiteral("-out"), QStringLiteral("tiff"), in}).Code, 1);
}
}  // namespace
