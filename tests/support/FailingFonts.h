// Fonts that stand for a font library whose every allocation fails from a
// moment on: once `failing` is set, Open and every face's Render throw
// std::bad_alloc. Glyphs are the headless fonts' known shapes; openFaces counts
// the faces that are still open.
#pragma once

#include <memory>
#include <new>

#include "host/headless/HeadlessFonts.h"

namespace tsumugi::testing {

class CFailingFonts final : public IFonts {
 public:
  std::unique_ptr<IFontFace> Open(std::string_view face, int32_t pixelSize, int32_t weight, bool italic) override {
    if (failing) throw std::bad_alloc();
    std::unique_ptr<IFontFace> opened = inner_.Open(face, pixelSize, weight, italic);
    if (!opened) return nullptr;
    return std::make_unique<CFace>(std::move(opened), this);
  }

  bool failing = false;
  int openFaces = 0;

 private:
  class CFace final : public IFontFace {
   public:
    CFace(std::unique_ptr<IFontFace> inner, CFailingFonts* fonts) : inner_(std::move(inner)), fonts_(fonts) {
      ++fonts_->openFaces;
    }
    ~CFace() override { --fonts_->openFaces; }
    bool Render(uint32_t code, SGlyph* glyph) override {
      if (fonts_->failing) throw std::bad_alloc();
      return inner_->Render(code, glyph);
    }

   private:
    std::unique_ptr<IFontFace> inner_;
    CFailingFonts* fonts_;
  };

  CHeadlessFonts inner_;
};

}  // namespace tsumugi::testing
