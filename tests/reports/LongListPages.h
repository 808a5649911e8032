#pragma once

#include <QString>
#include <utility>

namespace halvane::testing {

// Pages of "All Items (Detail)" printed from the long list fixture, as
// pdftotext reads them with the print time blanked and spacing reduced.
inline constexpr int longListPageCount = 64;
inline const std::pair<int, QString> longListPages[] = {
    {1, QStringLiteral(R"page(Edit List: All Items (Detail) Printed (time)
Every imported sales line by QuickBooks item. Lines with a blank Kelvora number are not exported.
Date Invoice Customer Description Qty Price Kelvora Kelvora
Customer Item
Item: Hardware:Part 00
03/05/2026 INV-10000 Customer 0 Part 0 in a long description -1.00 2.50
that cannot ﬁt on one line
of its column
03/05/2026 INV-10040 Customer 35 Part 00 each 5.00 2.50 140
03/05/2026 INV-10080 Customer 70 Part 00 each 9.00 2.50 180
03/05/2026 INV-10120 Customer 8 Part 00 each 4.00 2.50
03/05/2026 INV-10160 Customer 43 Part 00 each 8.00 2.50 163
03/05/2026 INV-10200 Customer 78 Part 00 each 3.00 2.50 106
03/05/2026 INV-10240 Customer 16 Part 00 each 7.00 2.50
03/05/2026 INV-10280 Customer 51 Part 00 each 2.00 2.50 186
03/05/2026 INV-10320 Customer 86 Part 00 each 6.00 2.50 129
03/05/2026 INV-10360 Customer 24 Part 00 each 1.00 2.50
03/05/2026 INV-10400 Customer 59 Part 00 each 5.00 2.50 112
03/05/2026 INV-10440 Customer 94 Part 00 each -1.00 2.50 152
03/05/2026 INV-10480 Customer 32 Part 00 each 4.00 2.50
03/05/2026 INV-10520 Customer 67 Part 00 each 8.00 2.50 135
03/05/2026 INV-10560 Customer 5 Part 00 each 3.00 2.50 175
03/05/2026 INV-10600 Customer 40 Part 00 each 7.00 2.50
03/05/2026 INV-10640 Customer 75 Part 00 each 2.00 2.50 158
03/05/2026 INV-10680 Customer 13 Part 0 in a long description 6.00 2.50 101
that cannot ﬁt on one line
of its column
03/05/2026 INV-10720 Customer 48 Part 00 each 1.00 2.50
03/05/2026 INV-10760 Customer 83 Part 00 each 5.00 2.50 181
03/05/2026 INV-10800 Customer 21 Part 00 each 9.00 2.50 124
03/05/2026 INV-10840 Customer 56 Part 00 each 4.00 2.50
03/05/2026 INV-10880 Customer 91 Part 00 each -1.00 2.50 107
03/05/2026 INV-10920 Customer 29 Part 00 each 3.00 2.50 147
03/05/2026 INV-10960 Customer 64 Part 00 each 7.00 2.50
03/05/2026 INV-11000 Customer 2 Part 00 each 2.00 2.50 130
03/05/2026 INV-11040 Customer 37 Part 00 each 6.00 2.50 170
03/05/2026 INV-11080 Customer 72 Part 00 each 1.00 2.50
03/05/2026 INV-11120 Customer 10 Part 00 each 5.00 2.50 153
03/05/2026 INV-11160 Customer 45 Part 00 each 9.00 2.50 193
03/05/2026 INV-11200 Customer 80 Part 00 each 4.00 2.50
03/05/2026 INV-11240 Customer 18 Part 00 each 8.00 2.50 176
03/05/2026 INV-11280 Customer 53 Part 00 each 3.00 2.50 119
03/05/2026 INV-11320 Customer 88 Part 00 each -1.00 2.50
03/05/2026 INV-11360 Customer 26 Part 0 in a long description 2.00 2.50 102
that cannot ﬁt on one line
of its column
03/05/2026 INV-11400 Customer 61 Part 00 each 6.00 2.50 142
03/05/2026 INV-11440 Customer 96 Part 00 each 1.00 2.50
03/05/2026 INV-11480 Customer 34 Part 00 each 5.00 2.50 125
03/05/2026 INV-11520 Customer 69 Part 00 each 9.00 2.50 165
03/05/2026 INV-11560 Customer 7 Part 00 each 4.00 2.50
03/05/2026 INV-11600 Customer 42 Part 00 each 8.00 2.50 148
03/05/2026 INV-11640 Customer 77 Part 00 each 3.00 2.50 188
03/05/2026 INV-11680 Customer 15 Part 00 each 7.00 2.50
03/05/2026 INV-11720 Customer 50 Part 00 each 2.00 2.50 171
03/05/2026 INV-11760 Customer 85 Part 00 each -1.00 2.50 114
03/05/2026 INV-11800 Customer 23 Part 00 each 1.00 2.50
03/05/2026 INV-11840 Customer 58 Part 00 each 5.00 2.50 194
Halvane · qb_editlist_idetail.rpt Page 1 of 64)page")},
    {2, QStringLiteral(R"page(Edit List: All Items (Detail) Printed (time)
Every imported sales line by QuickBooks item. Lines with a blank Kelvora number are not exported.
Date Invoice Customer Description Qty Price Kelvora Kelvora
Customer Item
03/05/2026 INV-11880 Customer 93 Part 00 each 9.00 2.50 137
03/05/2026 INV-11920 Customer 31 Part 00 each 4.00 2.50
03/05/2026 INV-11960 Customer 66 Part 00 each 8.00 2.50 120
03/05/2026 INV-12000 Customer 4 Part 00 each 3.00 2.50 160
03/05/2026 INV-12040 Customer 39 Part 0 in a long description 7.00 2.50
that cannot ﬁt on one line
of its column
03/05/2026 INV-12080 Customer 74 Part 00 each 2.00 2.50 143
03/05/2026 INV-12120 Customer 12 Part 00 each 6.00 2.50 183
03/05/2026 INV-12160 Customer 47 Part 00 each 1.00 2.50
03/05/2026 INV-12200 Customer 82 Part 00 each -1.00 2.50 166
03/05/2026 INV-12240 Customer 20 Part 00 each 9.00 2.50 109
03/05/2026 INV-12280 Customer 55 Part 00 each 4.00 2.50
03/05/2026 INV-12320 Customer 90 Part 00 each 8.00 2.50 189
03/05/2026 INV-12360 Customer 28 Part 00 each 3.00 2.50 132
03/05/2026 INV-12400 Customer 63 Part 00 each 7.00 2.50
03/05/2026 INV-12440 Customer 1 Part 00 each 2.00 2.50 115
03/05/2026 INV-12480 Customer 36 Part 00 each 6.00 2.50 155
03/05/2026 INV-12520 Customer 71 Part 00 each 1.00 2.50
03/05/2026 INV-12560 Customer 9 Part 00 each 5.00 2.50 138
03/05/2026 INV-12600 Customer 44 Part 00 each 9.00 2.50 178
03/05/2026 INV-12640 Customer 79 Part 00 each -1.00 2.50
03/05/2026 INV-12680 Customer 17 Part 00 each 8.00 2.50 161
03/05/2026 INV-12720 Customer 52 Part 0 in a long description 3.00 2.50 104
that cannot ﬁt on one line
of its column
03/05/2026 INV-12760 Customer 87 Part 00 each 7.00 2.50
03/05/2026 INV-12800 Customer 25 Part 00 each 2.00 2.50 184
03/05/2026 INV-12840 Customer 60 Part 00 each 6.00 2.50 127
03/05/2026 INV-12880 Customer 95 Part 00 each 1.00 2.50
03/05/2026 INV-12920 Customer 33 Part 00 each 5.00 2.50 110
03/05/2026 INV-12960 Customer 68 Part 00 each 9.00 2.50 150
Total for Hardware:Part 00: 75 lines 328.00
Item: Hardware:Part 01
03/05/2026 INV-10023 Customer 8 Part 01 each 6.00 2.50 123 501
03/05/2026 INV-10063 Customer 43 Part 01 each 1.00 2.50 501
03/05/2026 INV-10103 Customer 78 Part 01 each 5.00 2.50 106 501
03/05/2026 INV-10143 Customer 16 Part 01 each -4.00 2.50 146 501
03/05/2026 INV-10183 Customer 51 Part 01 each 4.00 2.50 501
03/05/2026 INV-10223 Customer 86 Part 01 each 8.00 2.50 129 501
03/05/2026 INV-10263 Customer 24 Part 01 each 3.00 2.50 169 501
03/05/2026 INV-10303 Customer 59 Part 01 each 7.00 2.50 501
03/05/2026 INV-10343 Customer 94 Part 01 each 2.00 2.50 152 501
03/05/2026 INV-10383 Customer 32 Part 01 each 6.00 2.50 192 501
03/05/2026 INV-10423 Customer 67 Part 01 each 1.00 2.50 501
03/05/2026 INV-10463 Customer 5 Part 01 each 5.00 2.50 175 501
03/05/2026 INV-10503 Customer 40 Part 01 each 9.00 2.50 118 501
03/05/2026 INV-10543 Customer 75 Part 01 each 4.00 2.50 501
03/05/2026 INV-10583 Customer 13 Part 01 each -4.00 2.50 101 501
03/05/2026 INV-10623 Customer 48 Part 01 each 3.00 2.50 141 501
03/05/2026 INV-10663 Customer 83 Part 1 in a long description 7.00 2.50 501
that cannot ﬁt on one line
of its column
03/05/2026 INV-10703 Customer 21 Part 01 each 2.00 2.50 124 501
Halvane · qb_editlist_idetail.rpt Page 2 of 64)page")},
    {33, QStringLiteral(R"page(Edit List: All Items (Detail) Printed (time)
Every imported sales line by QuickBooks item. Lines with a blank Kelvora number are not exported.
Date Invoice Customer Description Qty Price Kelvora Kelvora
Customer Item
03/05/2026 INV-10740 Customer 17 Part 20 each 3.00 2.50 161
03/05/2026 INV-10780 Customer 52 Part 20 each 7.00 2.50
03/05/2026 INV-10820 Customer 87 Part 20 each 2.00 2.50 144
03/05/2026 INV-10860 Customer 25 Part 20 each 6.00 2.50 184
03/05/2026 INV-10900 Customer 60 Part 20 each 1.00 2.50
03/05/2026 INV-10940 Customer 95 Part 20 each 5.00 2.50 167
03/05/2026 INV-10980 Customer 33 Part 20 each 9.00 2.50 110
03/05/2026 INV-11020 Customer 68 Part 20 in a long description 4.00 2.50
that cannot ﬁt on one line
of its column
03/05/2026 INV-11060 Customer 6 Part 20 each 8.00 2.50 190
03/05/2026 INV-11100 Customer 41 Part 20 each -1.00 2.50 133
03/05/2026 INV-11140 Customer 76 Part 20 each 7.00 2.50
03/05/2026 INV-11180 Customer 14 Part 20 each 2.00 2.50 116
03/05/2026 INV-11220 Customer 49 Part 20 each 6.00 2.50 156
03/05/2026 INV-11260 Customer 84 Part 20 each 1.00 2.50
03/05/2026 INV-11300 Customer 22 Part 20 each 5.00 2.50 139
03/05/2026 INV-11340 Customer 57 Part 20 each 9.00 2.50 179
03/05/2026 INV-11380 Customer 92 Part 20 each 4.00 2.50
03/05/2026 INV-11420 Customer 30 Part 20 each 8.00 2.50 162
03/05/2026 INV-11460 Customer 65 Part 20 each 3.00 2.50 105
03/05/2026 INV-11500 Customer 3 Part 20 each 7.00 2.50
03/05/2026 INV-11540 Customer 38 Part 20 each -1.00 2.50 185
03/05/2026 INV-11580 Customer 73 Part 20 each 6.00 2.50 128
03/05/2026 INV-11620 Customer 11 Part 20 each 1.00 2.50
03/05/2026 INV-11660 Customer 46 Part 20 each 5.00 2.50 111
03/05/2026 INV-11700 Customer 81 Part 20 in a long description 9.00 2.50 151
that cannot ﬁt on one line
of its column
03/05/2026 INV-11740 Customer 19 Part 20 each 4.00 2.50
03/05/2026 INV-11780 Customer 54 Part 20 each 8.00 2.50 134
03/05/2026 INV-11820 Customer 89 Part 20 each 3.00 2.50 174
03/05/2026 INV-11860 Customer 27 Part 20 each 7.00 2.50
03/05/2026 INV-11900 Customer 62 Part 20 each 2.00 2.50 157
03/05/2026 INV-11940 Customer 0 Part 20 each 6.00 2.50 100
03/05/2026 INV-11980 Customer 35 Part 20 each -1.00 2.50
03/05/2026 INV-12020 Customer 70 Part 20 each 5.00 2.50 180
03/05/2026 INV-12060 Customer 8 Part 20 each 9.00 2.50 123
03/05/2026 INV-12100 Customer 43 Part 20 each 4.00 2.50
03/05/2026 INV-12140 Customer 78 Part 20 each 8.00 2.50 106
03/05/2026 INV-12180 Customer 16 Part 20 each 3.00 2.50 146
03/05/2026 INV-12220 Customer 51 Part 20 each 7.00 2.50
03/05/2026 INV-12260 Customer 86 Part 20 each 2.00 2.50 129
03/05/2026 INV-12300 Customer 24 Part 20 each 6.00 2.50 169
03/05/2026 INV-12340 Customer 59 Part 20 each 1.00 2.50
03/05/2026 INV-12380 Customer 94 Part 20 in a long description 5.00 2.50 152
that cannot ﬁt on one line
of its column
03/05/2026 INV-12420 Customer 32 Part 20 each -1.00 2.50 192
03/05/2026 INV-12460 Customer 67 Part 20 each 4.00 2.50
03/05/2026 INV-12500 Customer 5 Part 20 each 8.00 2.50 175
03/05/2026 INV-12540 Customer 40 Part 20 each 3.00 2.50 118
03/05/2026 INV-12580 Customer 75 Part 20 each 7.00 2.50
03/05/2026 INV-12620 Customer 13 Part 20 each 2.00 2.50 101
Halvane · qb_editlist_idetail.rpt Page 33 of 64)page")},
    {64, QStringLiteral(R"page(Edit List: All Items (Detail) Printed (time)
Every imported sales line by QuickBooks item. Lines with a blank Kelvora number are not exported.
Date Invoice Customer Description Qty Price Kelvora Kelvora
Customer Item
03/05/2026 INV-11737 Customer 77 Part 39 each 1.00 2.50 539
03/05/2026 INV-11777 Customer 15 Part 39 each 5.00 2.50 131 539
03/05/2026 INV-11817 Customer 50 Part 39 each 9.00 2.50 171 539
03/05/2026 INV-11857 Customer 85 Part 39 each 4.00 2.50 539
03/05/2026 INV-11897 Customer 23 Part 39 each 8.00 2.50 154 539
03/05/2026 INV-11937 Customer 58 Part 39 each 3.00 2.50 194 539
03/05/2026 INV-11977 Customer 93 Part 39 each 7.00 2.50 539
03/05/2026 INV-12017 Customer 31 Part 39 each 2.00 2.50 177 539
03/05/2026 INV-12057 Customer 66 Part 39 in a long description -3.00 2.50 120 539
that cannot ﬁt on one line
of its column
03/05/2026 INV-12097 Customer 4 Part 39 each 1.00 2.50 539
03/05/2026 INV-12137 Customer 39 Part 39 each 5.00 2.50 103 539
03/05/2026 INV-12177 Customer 74 Part 39 each 9.00 2.50 143 539
03/05/2026 INV-12217 Customer 12 Part 39 each 4.00 2.50 539
03/05/2026 INV-12257 Customer 47 Part 39 each 8.00 2.50 126 539
03/05/2026 INV-12297 Customer 82 Part 39 each 3.00 2.50 166 539
03/05/2026 INV-12337 Customer 20 Part 39 each 7.00 2.50 539
03/05/2026 INV-12377 Customer 55 Part 39 each 2.00 2.50 149 539
03/05/2026 INV-12417 Customer 90 Part 39 each 6.00 2.50 189 539
03/05/2026 INV-12457 Customer 28 Part 39 each 1.00 2.50 539
03/05/2026 INV-12497 Customer 63 Part 39 each -3.00 2.50 172 539
03/05/2026 INV-12537 Customer 1 Part 39 each 9.00 2.50 115 539
03/05/2026 INV-12577 Customer 36 Part 39 each 4.00 2.50 539
03/05/2026 INV-12617 Customer 71 Part 39 each 8.00 2.50 195 539
03/05/2026 INV-12657 Customer 9 Part 39 each 3.00 2.50 138 539
03/05/2026 INV-12697 Customer 44 Part 39 each 7.00 2.50 539
03/05/2026 INV-12737 Customer 79 Part 39 in a long description 2.00 2.50 121 539
that cannot ﬁt on one line
of its column
03/05/2026 INV-12777 Customer 17 Part 39 each 6.00 2.50 161 539
03/05/2026 INV-12817 Customer 52 Part 39 each 1.00 2.50 539
03/05/2026 INV-12857 Customer 87 Part 39 each 5.00 2.50 144 539
03/05/2026 INV-12897 Customer 25 Part 39 each 9.00 2.50 184 539
03/05/2026 INV-12937 Customer 60 Part 39 each -3.00 2.50 539
03/05/2026 INV-12977 Customer 95 Part 39 each 8.00 2.50 167 539
Total for Hardware:Part 39: 75 lines 320.00
Total: 3,000 lines 12,816.00
Halvane · qb_editlist_idetail.rpt Page 64 of 64)page")},
};

} // namespace halvane::testing
