#pragma once

// The drawing of the arrangement, from the transmitter side to the load: the
// feed line (Z0), the Z1 section (length l2), a second Z0 section (length l1)
// and the load box (ZL), with the two lengths dimensioned below.
//
// Positions are picture pixels, x from the left edge and y from the top edge.
// The window lays its inputs and results over these pixels, so they are fixed
// here once and read by the window, the drawing tool and the tests.
namespace Diagram {

// Whole pixels from column x0 to x1 and row y0 to y1, both ends included.
struct TSpan {
    int x0, y0, x1, y1;
};

inline constexpr int Width = 585;
inline constexpr int Height = 300;
// The top rows carry nothing of the drawing: the frequency box and the two
// cable groups stand there.
inline constexpr int FreeRows = 140;

// Transmission lines and the load box, two pixels wide.
inline constexpr TSpan FeedLineUpper{26, 174, 156, 175};
inline constexpr TSpan FeedLineLower{26, 212, 156, 213};
// The Z1 section is a wider outline whose ends join its top and bottom to the
// feed-line levels; the lines do not run on inside it.
inline constexpr TSpan SectionTop{155, 145, 286, 146};
inline constexpr TSpan SectionBottom{155, 236, 286, 237};
inline constexpr TSpan SectionLeftUpper{155, 145, 156, 174};
inline constexpr TSpan SectionLeftLower{155, 213, 156, 237};
inline constexpr TSpan SectionRightUpper{285, 145, 286, 174};
inline constexpr TSpan SectionRightLower{285, 213, 286, 237};
inline constexpr TSpan SecondLineUpper{285, 174, 459, 175};
inline constexpr TSpan SecondLineLower{285, 212, 459, 213};
inline constexpr TSpan LoadTop{458, 140, 545, 141};
inline constexpr TSpan LoadBottom{458, 241, 545, 242};
inline constexpr TSpan LoadLeft{458, 140, 459, 242};
inline constexpr TSpan LoadRight{544, 140, 545, 242};

inline constexpr TSpan Lines[] = {
    FeedLineUpper,     FeedLineLower,     SectionTop,      SectionBottom,
    SectionLeftUpper,  SectionLeftLower,  SectionRightUpper, SectionRightLower,
    SecondLineUpper,   SecondLineLower,   LoadTop,         LoadBottom,
    LoadLeft,          LoadRight,
};

// A symbol with its index set lower, drawn to fill its box: "Z" and "0", or
// "\u2113" (script l) and "2". UTF-8.
struct TLettering {
    TSpan box;
    const char *symbol;
    const char *index;
};

inline constexpr TLettering FeedLineLettering{{78, 185, 99, 202}, "Z", "0"};
inline constexpr TLettering SectionLettering{{210, 186, 226, 201}, "Z", "1"};
inline constexpr TLettering SecondLineLettering{{361, 186, 382, 202}, "Z", "0"};
inline constexpr TLettering LoadLettering{{491, 186, 511, 202}, "Z", "L"};

// Dimensioning, one pixel wide: a dimension line between two extension lines,
// with a filled arrowhead at each end and a break for its lettering.
inline constexpr int DimensionY = 275;
inline constexpr int ArrowLength = 14;
inline constexpr int ArrowHeight = 8;

struct TDimension {
    TSpan leftExtension, rightExtension;
    int lineX0, lineX1;    // the dimension line's first and last column
    int breakX0, breakX1;  // its last column before the break and first after it
    TLettering lettering;
};

inline constexpr TDimension L2Dimension{
    {156, 242, 156, 281}, {285, 242, 285, 281}, 156, 285, 206, 235,
    {{211, 269, 228, 280}, "\u2113", "2"}};
// The extension line at the load starts below the box, so that it does not
// read as a leg of it.
inline constexpr TDimension L1Dimension{
    {285, 242, 285, 281}, {458, 247, 458, 281}, 286, 458, 360, 383,
    {{366, 269, 378, 280}, "\u2113", "1"}};

inline constexpr TLettering Letterings[] = {FeedLineLettering, SectionLettering,
                                            SecondLineLettering, LoadLettering};
inline constexpr TDimension Dimensions[] = {L2Dimension, L1Dimension};

} // namespace Diagram
