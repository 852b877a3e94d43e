// vymconvert: the console image converter that the photo pages run.
//
//   vymconvert [-out jpeg|png|bmp] [-resize W H] [-rflag decr] [-ratio] [-o OUTFILE] FILE...
//
// Each file is read as a picture and written in the chosen format (jpeg by default) to OUTFILE, or
// beside it under its own name with the format's extension. -resize fits it into W by H, keeping its
// proportions with -ratio, and with "-rflag decr" only ever makes it smaller. Each success prints
// "Conversion of FILE into OUT OK". The exit code is 0 when all went well, -2 when a file is not a
// picture, 1 for any other failure.

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTextStream>

namespace {
struct TOptions {
  QString Format = QStringLiteral("jpeg");
  int Width = 0;
  int Height = 0;
  bool OnlyDecrease = false;
  bool KeepRatio = false;
  QString Output;
  QStringList Files;
};

constexpr int kNotAPicture = -2;

bool Parse(const QStringList& args, TOptions& o, QString& error) {
  for (int i = 1; i < args.size(); ++i) {
    const QString& a = args[i];
    auto next = [&](QString& value) {
      if (i + 1 >= args.size()) {
        error = QStringLiteral("не задано значение для %1").arg(a);
        return false;
      }
      value = args[++i];
      return true;
    };
    QString value;
    if (a == QLatin1String("-out")) {
      if (!next(value)) return false;
      o.Format = value.toLower() == QLatin1String("jpg") ? QStringLiteral("jpeg") : value.toLower();
      if (o.Format != QLatin1String("jpeg") && o.Format != QLatin1String("png") &&
          o.Format != QLatin1String("bmp")) {
        error = QStringLiteral("неизвестный формат %1").arg(value);
        return false;
      }
    } else if (a == QLatin1String("-resize")) {
      QString h;
      if (!next(value) || !next(h)) return false;
      bool okW = false, okH = false;
      o.Width = value.toInt(&okW);
      o.Height = h.toInt(&okH);
      if (!okW || !okH || o.Width < 0 || o.Height < 0) {
        error = QStringLiteral("неверный размер %1 %2").arg(value, h);
        return false;
      }
    } else if (a == QLatin1String("-rflag")) {
      if (!next(value)) return false;
      o.OnlyDecrease = value == QLatin1String("decr");
    } else if (a == QLatin1String("-ratio")) {
      o.KeepRatio = true;
    } else if (a == QLatin1String("-o")) {
      if (!next(o.Output)) return false;
    } else if (a.startsWith(u'-')) {
      error = QStringLiteral("неизвестный ключ %1").arg(a);
      return false;
    } else {
      o.Files << a;
    }
  }
  if (o.Files.isEmpty()) error = QStringLiteral("не задан файл");
  return error.isEmpty();
}

QString OutputFor(const TOptions& o, const QString& file) {
  if (!o.Output.isEmpty()) return o.Output;
  const QString extension = o.Format == QLatin1String("jpeg") ? QStringLiteral("jpg") : o.Format;
  const QFileInfo info(file);
  const QString base = info.suffix().isEmpty() ? file : info.path() + u'/' + info.completeBaseName();
  return base + u'.' + extension;
}

QImage Resized(const QImage& image, const TOptions& o) {
  if (o.Width <= 0 || o.Height <= 0) return image;
  if (o.OnlyDecrease && image.width() <= o.Width && image.height() <= o.Height) return image;
  return image.scaled(o.Width, o.Height, o.KeepRatio ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio,
                      Qt::SmoothTransformation);
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  TOptions options;
  QString error;
  if (!Parse(QCoreApplication::arguments(), options, error)) {
    err << "vymconvert: " << error << '\n';
    return 1;
  }
  int code = 0;
  for (const QString& file : options.Files) {
    QImageReader reader(file);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull()) {
      err << "vymconvert: " << file << ": " << reader.errorString() << '\n';
      code = kNotAPicture;
      continue;
    }
    const QString target = OutputFor(options, file);
    if (!Resized(image, options).save(target, options.Format.toLatin1().constData())) {
      err << "vymconvert: не удалось записать " << target << '\n';
      if (code == 0) code = 1;
      continue;
    }
    out << "Conversion of " << file << " into " << target << " OK\n";
  }
  return code;
}
