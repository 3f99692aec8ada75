// A window's model built from its design table.

#include "ui/controls/ComboBox.h"
#include "ui/controls/FormTable.h"
#include "ui/controls/NumberBox.h"
#include "ui/controls/SimpleControls.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace ztm::ui::design {
namespace {

using K = ControlKind;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
// Rows are designated initializers, so any field a row leaves out keeps its default, which is why
// the missing-field-initializers warning is silenced around the table; the window's row comes
// first, and miShown names cmsSample as its parent.
constexpr Row kRows[] = {
    {.name = "frmSample", .kind = K::Form, .parent = "", .text = "Sample",
     .bounds = {0, 0, 200, 120}, .flags = FixedDialog | TopMost | KeyPreview},
    {.name = "lblNote", .kind = K::Label, .parent = "", .text = "Note", .bounds = {4, 4, 50, 13},
     .flags = AutoSize | Centred, .fore = colors::red},
    {.name = "btnGo", .kind = K::Button, .parent = "", .text = "Go", .bounds = {4, 20, 60, 23},
     .flags = Flat | Disabled, .menu = "cmsSample"},
    {.name = "cmbUnits", .kind = K::ComboBox, .parent = "", .text = "Points|Price",
     .bounds = {4, 50, 80, 21}, .flags = TabStop, .toolTip = "Units"},
    {.name = "nudLot", .kind = K::NumberBox, .parent = "", .text = "",
     .bounds = {90, 50, 60, 20}, .range = {0, 100, "0.01", 2}},
    {.name = "cmsSample", .kind = K::ContextMenu, .parent = "", .text = ""},
    {.name = "miShown", .kind = K::MenuItem, .parent = "cmsSample", .text = "Shown",
     .flags = Checked},
};
#pragma GCC diagnostic pop

TEST(FormTable, EveryRowBecomesItsControlWithTheRowsValues) {
  // buildForm turns the whole table into one form, and the checks below read each row's values
  // back from the control it became.
  auto form = buildForm(kRows);
  EXPECT_EQ(form->name(), "frmSample");
  EXPECT_EQ(form->text(), "Sample");
  EXPECT_EQ(form->bounds(), (Rect{0, 0, 200, 120}));
  EXPECT_TRUE(form->topMost());
  EXPECT_TRUE(form->keyPreview);
  // With FixedDialog on the first row, the form comes out not resizable and with neither a
  // minimize nor a maximize box.
  EXPECT_FALSE(form->resizable || form->minimizeBox || form->maximizeBox);

  std::vector<std::string> names;
  // controls() leaves out the window's own row and keeps table order; the menu item is listed too,
  // although its parent is the context menu and not the form.
  for (const auto& control : form->controls()) names.push_back(control->name());
  EXPECT_EQ(names, (std::vector<std::string>{"lblNote", "btnGo", "cmbUnits", "nudLot",
                                             "cmsSample", "miShown"}));

  const auto& note = form->get<Label>("lblNote");
  EXPECT_TRUE(note.autoSize && note.centred);
  EXPECT_EQ(note.foreColor(), colors::red);
  EXPECT_FALSE(note.tabStop());

  const auto& go = form->get<Button>("btnGo");
  EXPECT_TRUE(go.flat);
  // A Flat row also gives the button a border size of 0.
  EXPECT_EQ(go.borderSize, 0);
  EXPECT_FALSE(go.enabled());
  EXPECT_EQ(go.contextMenu(), "cmsSample");

  const auto& units = form->get<ComboBox>("cmbUnits");
  // A combo box row's text is split at each "|" into its items, so "Points|Price" gives two.
  EXPECT_EQ(units.items(), (std::vector<std::string>{"Points", "Price"}));
  EXPECT_TRUE(units.tabStop());
  EXPECT_EQ(units.toolTip(), "Units");

  const auto& lot = form->get<NumberBox>("nudLot");
  EXPECT_EQ(lot.decimals(), 2);
  EXPECT_FALSE(lot.tabStop()) << "a row without TabStop takes the Tab key nowhere";

  EXPECT_TRUE(form->get<MenuItem>("miShown").checked());
  EXPECT_EQ(form->get<MenuItem>("miShown").parent(), "cmsSample");
}

TEST(FormTable, ATableMustStartWithItsWindow) {
  // subspan(1) drops the window's row, so the table starts with a label; that table and an empty
  // one both throw std::logic_error.
  EXPECT_THROW(buildForm(std::span(kRows).subspan(1)), std::logic_error);
  EXPECT_THROW(buildForm(std::span<const Row>{}), std::logic_error);
}

}  // namespace
}  // namespace ztm::ui::design
