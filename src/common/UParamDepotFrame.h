#pragma once
// A frame that hosts one inner frame made from a coclass's frame class and passes parameter sets
// into and out of it through the inner frame's IParamDepot.

#include "VymFrameLib/VymInterfaces.h"

#include "ui/UVantrelFrame.h"
#include "xml/UXmlDom.h"

#include <QPointer>

#include <memory>

class TParamDepotFrame : public TVantrelFrame {
  Q_OBJECT
 public:
  // A constructor cannot reach a subclass's CreateFrame, so frames are made here: constructed with
  // owner and definition, then given their inner frame.
  template <class TFrame = TParamDepotFrame>
  static TFrame* Make(QWidget* owner, const TXmlNode& xmlDef, IVCLClass* frameClass) {
    auto frame = std::make_unique<TFrame>(owner, xmlDef);
    frame->BuildInnerFrame(frameClass);
    return frame.release();
  }

  TParamDepotFrame(QWidget* owner, const TXmlNode& xmlDef);

  TVantrelFrame* InnerFrame() const { return Inner; }
  const TXmlNode& XmlDef() const { return Def; }

  // Raise EVymError when the inner frame fails.
  virtual void SetParams(const QString& xml);
  // The root element of the inner frame's parameter document.
  TXmlNode GetParams();

 protected:
  // Builds the inner frame of the class, owned by this frame and filling it.
  virtual TVantrelFrame* CreateFrame(IVCLClass* frameClass);
  // The inner frame's IParamDepot; asserts that the frame exists and supports it.
  IParamDepot* InnerParamDepot();

 private:
  void BuildInnerFrame(IVCLClass* frameClass);

  TXmlNode Def;
  QPointer<TVantrelFrame> Inner;
};
