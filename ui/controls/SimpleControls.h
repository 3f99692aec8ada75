#pragma once
// The controls whose state is little more than the common properties.

#include "ui/controls/Control.h"
#include "ui/controls/Picture.h"
#include "ui/controls/Signal.h"

namespace ztm::ui {

class Label : public Control {
 public:
  Label(Form& form, std::string name, std::string parent)
      : Control(form, std::move(name), ControlKind::Label, std::move(parent)) {}
  bool centred = false;
  // Sizes itself to its text; its bounds hold the design size.
  bool autoSize = false;
  // The user clicked the label (a link label opens its page); handlers run on the UI thread.
  Signal<> clicked;
  void userClick() { clicked.emit(); }
  std::string toString() const override;
};

class Button : public Control {
 public:
  Button(Form& form, std::string name, std::string parent)
      : Control(form, std::move(name), ControlKind::Button, std::move(parent)) {}
  bool flat = false;
  // Frame width of a flat button, in pixels.
  int borderSize = 1;
  // The frame colour of a flat button; fully transparent shows no frame.
  Color borderColor() const;
  void setBorderColor(Color color);
  // Drawn centred on the face instead of the text; an empty picture shows the text.
  Picture picture() const;
  void setPicture(Picture picture);
  // The user pressed the button; handlers run on the UI thread.
  Signal<> clicked;
  void userClick() { clicked.emit(); }
  std::string toString() const override;

 private:
  Color borderColor_ = colors::black;
  Picture picture_;
};

class TextBox : public Control {
 public:
  TextBox(Form& form, std::string name, std::string parent)
      : Control(form, std::move(name), ControlKind::TextBox, std::move(parent)) {
    setTabStop(true);
  }
  // The user edited the text.
  void userType(std::string text) { setText(std::move(text)); }
};

class CheckBox : public Control {
 public:
  CheckBox(Form& form, std::string name, std::string parent)
      : Control(form, std::move(name), ControlKind::CheckBox, std::move(parent)) {}
  bool checked() const;
  void setChecked(bool checked);
  // The user clicked the box: its check flips.
  void userClick();
  bool autoSize = true;
  std::string toString() const override;

 private:
  bool checked_ = false;
};

// A horizontal slider of whole values.
class Slider : public Control {
 public:
  Slider(Form& form, std::string name, std::string parent)
      : Control(form, std::move(name), ControlKind::Slider, std::move(parent)) {}
  int value() const;
  // Pulled into the range.
  void setValue(int value);
  int minimum() const;
  int maximum() const;
  // The value is pulled into the new range before anyone is notified.
  void setRange(int minimum, int maximum);
  // The user moved the thumb.
  void userSetValue(int value) { setValue(value); }
  int smallChange = 1;
  int largeChange = 5;
  // A tick mark every this many values.
  int tickFrequency = 1;
  std::string toString() const override;

 private:
  int value_ = 0;
  int minimum_ = 0;
  int maximum_ = 10;
};

class TabPage : public Control {
 public:
  TabPage(Form& form, std::string name, std::string parent)
      : Control(form, std::move(name), ControlKind::TabPage, std::move(parent)) {}
  // Inner margin on every side, in pixels.
  int padding = 3;
  std::string toString() const override;
};

// Its pages are the TabPage controls whose parent it is, in the order they were added.
class TabControl : public Control {
 public:
  TabControl(Form& form, std::string name, std::string parent)
      : Control(form, std::move(name), ControlKind::TabControl, std::move(parent)) {}
  int pageCount() const;
  int selectedIndex() const;
  // An index that names no page is ignored.
  void setSelectedIndex(int index);
  // The user chose a page by its header.
  void userSelect(int index) { setSelectedIndex(index); }
  // Tab headers highlight under the mouse.
  bool hotTrack = false;
  // Every header this wide, in pixels; 0 sizes each header to its text.
  int fixedTabWidth = 0;
  std::string toString() const override;

 private:
  int selectedIndex_ = 0;
};

// Its items are the MenuItem controls whose parent it is, in the order they were added.
class ContextMenu : public Control {
 public:
  ContextMenu(Form& form, std::string name, std::string parent)
      : Control(form, std::move(name), ControlKind::ContextMenu, std::move(parent)) {}
};

class MenuItem : public Control {
 public:
  MenuItem(Form& form, std::string name, std::string parent)
      : Control(form, std::move(name), ControlKind::MenuItem, std::move(parent)) {}
  // Set by the program only: clicking an item never checks it.
  bool checked() const;
  void setChecked(bool checked);
  // The user chose the item; handlers run on the UI thread.
  Signal<> clicked;
  void userClick() { clicked.emit(); }
  std::string toString() const override;

 private:
  bool checked_ = false;
};

}  // namespace ztm::ui
