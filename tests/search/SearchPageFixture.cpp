/*
 * Gets orders, layers and tabs ready for the search tests and compares what an order finds with
 * what it should. An order starts as a file, is edited as text or nodes, and becomes a limit when
 * FoundIds runs it through the page's stylesheet. That limit stays on the layer afterwards, so
 * ReadRecords gives the whole table only while no order's limit is set. Checks inside the helpers
 * are non-fatal: a helper records the failure and still returns, and its caller has to stop if it
 * can't go on.
 */
#include "SearchPageFixture.h"

#include "datalayer/UDataLayerFactory.h"

std::vector<std::pair<int, TRecord>> ReadRecords(IDataLayer* layer, const std::vector<const char*>& fields,
                                                 bool invalidIsNull) {
  std::vector<std::pair<int, TRecord>> records;
  for (const int id : LayerIds(layer)) {
    // The reference holds only until the next emplace_back may move the vector's storage, so the
    // record is filled within this pass.
    TRecord& record = records.emplace_back(id, TRecord()).second;
    for (const char* field : fields) {
      const auto value = layer->GetFieldValue(id, layer->FieldIdByName(QLatin1String(field)));
      const bool null = !value || (invalidIsNull && !value->isValid());
      record[QLatin1String(field)] = null ? std::nullopt : std::optional<double>(value->toDouble());
    }
  }
  return records;
}

void RegisterDictionaries(std::initializer_list<const char*> files, TDictRegistration how) {
  for (const char* file : files) {
    const TXmlDocument dicts = TXmlDocument::Load(ExePath() + QLatin1String(file));
    // A root named "geo" with a child element "street" registers "geo.street".
    const QString prefix = dicts.DocumentElement().Attr(QStringLiteral("name")) + u'.';
    for (const TXmlNode& dict : dicts.DocumentElement().ChildElements()) {
      const QString name = prefix + dict.Name();
      // Skipping a known name leaves its earlier registration in place.
      if (how == TDictRegistration::Once && DataLayerFactory().IsRegistered(name)) continue;
      DataLayerFactory().RegisterDefinition(
          name, how == TDictRegistration::Mounted ? MountableNode(dict) : dict, false);
    }
  }
}

TXslProcessorPtr LoadParams2Lim(const QString& file) {
  const TXmlDocument xsl = TXmlDocument::Load(file);
  return CreateXSLProcessorFromXMLStr(ExpandMountableNodes(xsl.DocumentElement()).Xml(), file);
}

std::set<int> FoundIds(IDataLayer* layer, const TXslProcessorPtr& params2Lim, const TXmlNode& order) {
  layer->SetLimXmlEx(TransformWithHelperImpl(params2Lim, order).Xml(), lfQuiet);
  const std::vector<int> ids = LayerIds(layer);
  return {ids.begin(), ids.end()};
}

QString OrderOf(const QString& file, int minUpdt, int maxUpdt, const std::map<QString, QString>& values) {
  TXmlDocument order = *LoadOrderDoc(file);
  order.DocumentElement().SelectSingleNode(QStringLiteral("min-updt")).SetText(QString::number(minUpdt));
  order.DocumentElement().SelectSingleNode(QStringLiteral("max-updt")).SetText(QString::number(maxUpdt));
  for (const auto& [path, value] : values) {
    TXmlNode node = order.DocumentElement().SelectSingleNode(path);
    EXPECT_FALSE(node.IsNull()) << path.toStdString();
    node.SetText(value);
  }
  return order.Xml();
}

TComPtr<IVCLClass> SearchFrameClass(const QString& coclass, const QString& className) {
  TComPtr<IVCLClass> cls;
  const TComObjectFactory* factory = FindFactory(coclass);
  EXPECT_TRUE(factory) << coclass.toStdString();
  // EXPECT_TRUE doesn't leave the function, so the null class is returned here before the factory
  // is used.
  if (!factory) return cls;
  if (!className.isEmpty()) {
    EXPECT_EQ(factory->ClassName(), className);
  }
  OleCheck(const_cast<TComObjectFactory*>(factory)->CreateInstance(nullptr, IVCLClass::IID, cls.PutVoid()));
  return cls;
}

TOrderTab::TOrderTab(const QString& pageClass, const TXmlNode& definition, IVCLClass* cls) {
  Page.setObjectName(pageClass);
  Tab.reset(TSearchTabFrame::Create(&Page, definition, TXmlNode(), cls));
  Tab->OnFind = [](TSearchTabFrame*) {};
}

QString TOrderTab::Conditions() const {
  TXmlNode order = Tab->GetParams();
  for (const char* stamp : {"xsl-file-name", "check-url"})
    if (TXmlNode node = order.SelectSingleNode(QLatin1String(stamp))) order.RemoveChild(node);
  return order.Xml();
}

void TOrderTab::SaveTo(const QString& file) {
  // The answer is queued first because the dialog asks for it during the save.
  Person.AnswerFile(file);
  Tab->ActionSaveExecute(false);
}

void TOrderTab::OpenFrom(const QString& file) {
  Person.AnswerFile(file);
  Tab->ActionOpenExecute();
}

QString MoscowPlace(const QString& area, const QString& metro, const QString& street,
                    const QString& submoscow) {
  // One arg call fills all three places in a single pass, so a "%2" inside an id would stay as
  // text.
  return area + QStringLiteral(
                    "<metro value=\"%1\" caption=\"\"><street value=\"%2\" caption=\"\"/></metro>"
                    "<submoscow value=\"%3\" caption=\"\"/>")
                    .arg(metro, street, submoscow);
}

QString WithPlacement(QString order, const QString& inner) {
  const qsizetype from = order.indexOf(QStringLiteral("<placement>"));
  // This is where the closing tag starts, so that tag survives the replacement and inner must not
  // bring its own.
  const qsizetype to = order.indexOf(QStringLiteral("</placement>"));
  EXPECT_GT(from, 0) << order.toStdString();
  return order.replace(from, to - from, QStringLiteral("<placement>") + inner);
}

double OrderDepth(const TXmlNode& order) {
  return order.SelectSingleNode(QStringLiteral("deep")).Text().toDouble();
}

void ExpectFound(const std::set<int>& found, const std::set<int>& expected, const std::string& name,
                 const TXmlNode& order, std::size_t all) {
  EXPECT_EQ(found, expected) << name << ": " << order.Xml().toStdString();
  // Two empty sets are equal, so without this check a case that matches no record would pass.
  EXPECT_FALSE(found.empty()) << name;
  if (all > 0 && name != "nothing") {
    EXPECT_LT(found.size(), all) << name;
  }
}

void TMarketLayer::OpenLayer(const QString& dataFile, const QString& params2LimFile, bool whole) {
  DataDef = TXmlDocument::Load(dataFile);
  Layer = CreateDataLayer(DataDef.DocumentElement());
  Params2Lim = LoadParams2Lim(params2LimFile);
  // An empty limit lets all records through, which ReadRecords needs to see the full table.
  if (whole) Layer->SetLimXmlEx(QStringLiteral("<lim/>"), lfQuiet);
}
