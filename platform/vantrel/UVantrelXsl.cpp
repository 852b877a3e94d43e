/*
 * Compiles stylesheets, from a file or from text, and runs them on nodes. Files go through a
 * process-wide cache keyed by absolute path; one mutex guards both the lookup and the store. Text
 * is not cached: TransformWithHelperXML compiles on each call, while a processor from
 * CreateXSLProcessorFromXMLStr can be passed to the Impl functions many times.
 */
#include "UVantrelXsl.h"

#include "UMountable.h"

#include "utils/UFileUtils.h"
#include "utils/UVymError.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <map>

namespace {

struct TCachedXsl {
  QDateTime Modified;
  qint64 Size = 0;
  TXslProcessorPtr Processor;
};

QMutex gCacheMutex;
std::map<QString, TCachedXsl>& Cache() {
  static std::map<QString, TCachedXsl> cache;
  return cache;
}

}  // namespace

TXslProcessorPtr XslProcessorForFile(const QString& fileName) {
  const QString file = QFileInfo(NormalizeFileName(fileName)).absoluteFilePath();
  CheckFileExists(file);
  const QFileInfo info(file);
  {
    QMutexLocker lock(&gCacheMutex);
    auto it = Cache().find(file);
    // Time and size must both match: a 900-byte file rewritten at 900 bytes still misses once its
    // time moves.
    if (it != Cache().end() && it->second.Modified == info.lastModified() && it->second.Size == info.size())
      return it->second.Processor;
  }
  // Compiled outside the lock: another thread may compile the same file meanwhile, and either wins.
  TXslProcessorPtr processor = TXslProcessor::FromFile(file);
  QMutexLocker lock(&gCacheMutex);
  // A replaced processor lives on in callers that still hold its shared pointer.
  Cache()[file] = TCachedXsl{info.lastModified(), info.size(), processor};
  return processor;
}

TXmlDocument TransformWithHelper(const TXmlNode& node, const QString& xslFile) {
  return XslProcessorForFile(ResolveDefinitionFile(node, xslFile))->Transform(node);
}

TXmlDocument TransformWithHelperXML(const TXmlNode& node, const QString& xslText) {
  return TXslProcessor::FromText(xslText)->Transform(node);
}

TXslProcessorPtr CreateXSLProcessorFromXMLStr(const QString& xslText, const QString& source) {
  return TXslProcessor::FromText(xslText, source);
}

TXmlDocument TransformWithHelperImpl(const TXslProcessorPtr& processor, const TXmlNode& node) {
  VYM_ASSERT(processor);
  return processor->Transform(node);
}

QString TransformWithHelperToStreamImpl(const TXslProcessorPtr& processor, const TXmlNode& node) {
  VYM_ASSERT(processor);
  return processor->TransformToText(node);
}
