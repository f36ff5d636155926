/*
 * Builds names by drawing characters from fixed tables with one seeded generator: a surname, one
 * given character and, about half the time, a second. Every name takes its draws from the same
 * sequence, so adding a draw or resizing a table changes the names that follow.
 */
#include "chinese_names.h"

#include <random>

namespace mo::bench {

namespace {

// The most frequent surnames, and a few of two characters.
const char16_t kSurnames[] =
    u"王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘于蒋蔡余杜叶程苏"
    u"魏吕丁任沈姚卢姜崔钟谭陆汪范金石廖贾夏韦付方白邹孟熊秦邱江尹薛闫段雷侯龙史陶黎贺顾毛郝龚"
    u"邵万钱严覃武戴莫孔向汤单查解区仇乐";
const char16_t* const kCompoundSurnames[] = {u"欧阳", u"司马", u"诸葛", u"上官", u"东方", u"令狐"};

// Characters common in given names, some of them with several readings.
const char16_t kGiven[] =
    u"伟芳娜秀英敏静丽强磊军洋勇艳杰娟涛明超霞平刚桂华辉鹏宇浩然子涵梓轩欣怡佳琪雨萱晨博文"
    u"俊杰思远嘉豪志强建国红梅玉兰春燕海波晓东长乐行朝重和朴翠宁婷莉婉晶慧颖鑫磊睿泽昊天";

}  // namespace

std::vector<QString> chineseNames(size_t count, uint32_t seed) {
  std::mt19937 random(seed);
  const auto pick = [&](const char16_t* chars, size_t n) { return QChar(chars[random() % n]); };
  // Leaves out the zero that ends each literal, which would otherwise be drawn as a character of a
  // name.
  const size_t surnames = std::size(kSurnames) - 1, given = std::size(kGiven) - 1;
  std::vector<QString> names;
  names.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    QString name;
    if (random() % 20 == 0) {
      name = QString::fromUtf16(kCompoundSurnames[random() % std::size(kCompoundSurnames)]);
    } else {
      name = pick(kSurnames, surnames);
    }
    name += pick(kGiven, given);
    // The name has two characters here, or three after a compound surname, so one more gives at
    // most four.
    if (name.size() < 4 && random() % 2 == 0)
      name += pick(kGiven, given);
    names.push_back(std::move(name));
  }
  return names;
}

}  // namespace mo::bench
