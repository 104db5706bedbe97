// The layout report as JSON: one item a line, numbers to a hundredth of a logical pixel,
// texts as the game's one escaper writes them, the text fields only on texts.
#include <gtest/gtest.h>

#include <cmath>

#include "present/LayoutReport.h"

namespace qm::present {
namespace {

TEST(LayoutReport, writesOneItemALineWithTheTextFieldsOnlyOnTexts) {
    LayoutItem picture;
    picture.kind = LayoutItem::Kind::Picture;
    picture.path = "canvas/Night1";
    picture.rect = {80, 80, 420, 88};
    picture.control = true;
    picture.drawLayer = 2;
    LayoutItem text;
    text.kind = LayoutItem::Kind::Text;
    text.path = "canvas/Night1/Label";
    text.rect = {106.666f, -0.5f, 0.05f, std::nanf("")};
    text.text = "\"1st\"\n\xff";  // a quote, a line break and a byte that is no UTF-8
    text.box = {100, 98, 380, 60};
    text.measured = {163.004f, 55};
    text.size = 38;
    text.fits = false;
    LayoutItem fill;
    fill.path = "banner/1/back";
    fill.layer = "banner";
    EXPECT_EQ(layoutJson({picture, text, fill}),
              "[\n"
              "{\"kind\":\"picture\",\"path\":\"canvas/Night1\",\"layer\":\"scene\",\"drawLayer\":2,"
              "\"rect\":[80,80,420,88],\"control\":true},\n"
              "{\"kind\":\"text\",\"path\":\"canvas/Night1/Label\",\"layer\":\"scene\","
              "\"rect\":[106.67,-0.5,0.05,null],\"text\":\"\\\"1st\\\"\\n\xef\xbf\xbd\",\"box\":[100,98,380,60],"
              "\"measured\":[163,55],\"size\":38,\"fits\":false},\n"
              "{\"kind\":\"fill\",\"path\":\"banner/1/back\",\"layer\":\"banner\",\"rect\":[0,0,0,0]}\n"
              "]\n");
    EXPECT_EQ(layoutJson({}), "[\n]\n");
}

}  // namespace
}  // namespace qm::present
