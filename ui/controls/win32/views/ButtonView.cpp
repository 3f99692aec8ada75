// A push button, drawn by the view: its face colour, a flat frame, and a picture or its text.

#include "platform/win32/OwnedHandles.h"
#include "platform/win32/WideText.h"
#include "ui/controls/SimpleControls.h"
#include "ui/controls/win32/ControlView.h"

#include <commctrl.h>

namespace ztm::win32 {

namespace {

// Because the button is owner-drawn, Windows leaves all painting to draw(), and clicks arrive as
// BN_CLICKED through command().
class ButtonView : public ControlView {
 public:
  using ControlView::ControlView;

  void create(HWND parent) override { make(parent, 0, WC_BUTTONW, BS_OWNERDRAW); }

  bool command(int code) override {
    // Any other notification returns false, so it falls to the default handling.
    if (code != BN_CLICKED) return false;
    button().userClick();
    return true;
  }

  bool draw(const DRAWITEMSTRUCT& item) override {
    const ui::Button& button = this->button();
    const Scale scale = host_.scale();
    HDC dc = item.hDC;
    RECT face = item.rcItem;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    // The face is filled first; the picture or text, and then the border, paint over it.
    FillRect(dc, &face, sharedBrush(colorRef(button.backColor())));
    {
      // The font, colours, background mode and clip region set inside this block stay within it,
      // so the border below is drawn without the picture's clip.
      SavedDc saved(dc);
      SetBkMode(dc, TRANSPARENT);
      const ui::Picture picture = button.picture();
      if (!picture.empty()) {
        const int width = scale(picture.width), height = scale(picture.height);
        // The picture is centred on the face. For example, a face from 0 to 80 and a 40-pixel
        // picture give left 20. When pressed, the picture moves 1 pixel right and down, just as
        // the text does.
        const int left = (face.left + face.right - width) / 2 + (pressed ? 1 : 0);
        const int top = (face.top + face.bottom - height) / 2 + (pressed ? 1 : 0);
        RECT area = {left, top, left + width, top + height};
        FillRect(dc, &area, sharedBrush(colorRef(picture.background)));
        // The clip keeps the picture's texts inside its own area.
        IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
        for (const ui::PictureText& text : picture.texts) {
          std::wstring shown = wide(text.text);
          SelectObject(dc, host_.font(text.font));
          SetTextColor(dc, colorRef(text.color));
          // Text positions are design pixels measured from the picture's top-left corner.
          TextOutW(dc, left + scale(text.x), top + scale(text.y), shown.c_str(),
                   static_cast<int>(shown.size()));
        }
      } else {
        std::wstring text = wide(button.text());
        SelectObject(dc, host_.font(button.font()));
        SetTextColor(dc, disabled ? GetSysColor(COLOR_GRAYTEXT) : colorRef(button.foreColor()));
        RECT area = face;
        if (pressed) OffsetRect(&area, 1, 1);
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      }
    }
    const ui::Color border = button.borderColor();
    // A button that is not flat gets a raised edge, or a sunken one while pressed. A flat button
    // gets a thin sunken edge while pressed. Otherwise it gets borderSize rings in the border
    // colour, which are skipped when the size is 0 or the alpha is 0.
    if (!button.flat) {
      DrawEdge(dc, &face, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    } else if (pressed) {
      DrawEdge(dc, &face, BDR_SUNKENOUTER, BF_RECT);
    } else if (button.borderSize > 0 && border.a != 0) {
      HBRUSH frame = sharedBrush(colorRef(border));
      // Each ring is inset one pixel more than the last: a borderSize of 2 draws at insets 0 and
      // 1.
      for (int i = 0; i < button.borderSize; ++i) {
        RECT ring = {face.left + i, face.top + i, face.right - i, face.bottom - i};
        FrameRect(dc, &ring, frame);
      }
    }
    // ODS_NOFOCUSRECT is set while keyboard cues are hidden, so the dotted focus frame shows only
    // after keyboard use.
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
      RECT focus = face;
      InflateRect(&focus, -scale(3), -scale(3));
      DrawFocusRect(dc, &focus);
    }
    return true;
  }

 private:
  ui::Button& button() const { return static_cast<ui::Button&>(model_); }
};

}  // namespace

std::unique_ptr<ControlView> makeButtonView(ViewHost& host, ui::Control& model, ViewIds ids) {
  return std::make_unique<ButtonView>(host, model, ids);
}

}  // namespace ztm::win32
