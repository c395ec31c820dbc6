/*
 * The functions taking point and line classes convert their arguments and call the array steps
 * declared at the end, which can also be used directly. Angles are in radians, and centres come
 * back through reference or pointer arguments that are meaningful only after a nonzero result.
 */
#pragma once
// Circles touching picked lines, circles and points, the arc through three
// points, and the fillet of a corner. Reference points (where the user
// clicked) choose among the solutions. 0 reports an impossible configuration.

class CDoublePoint;
class CDoubleLine;

// The sweep is positive, counted counterclockwise from start. The radius may have been written
// even when the answer is 0.
int CalcArcFrom3Points(const CDoublePoint& p1, const CDoublePoint& p2, const CDoublePoint& p3, CDoublePoint& centre,
                       double& radius, double& start, double& sweep);
// Answers the radius. Of two solutions the one with its centre nearer to ref is taken.
double CalcCircleTouching3Circles(const CDoublePoint& c1, double r1, const CDoublePoint& c2, double r2,
                                  const CDoublePoint& c3, double r3, const CDoublePoint& ref, CDoublePoint& centre);
double CalcCircleTouching3Lines(const CDoubleLine& l1, const CDoubleLine& l2, const CDoubleLine& l3,
                                const CDoublePoint& ref, CDoublePoint& centre);
// The radius is given here; ref selects the kind of contact and the side of the line of centres.
int CalcCircleTouching2Circles(const CDoublePoint& c1, double r1, const CDoublePoint& c2, double r2,
                               const CDoublePoint& ref, double radius, const CDoublePoint& unused1,
                               const CDoublePoint& unused2, CDoublePoint& centre);
// Only a steers the choice of solution; b is not read.
int CalcCircleTouchingCircleAndLine(const CDoublePoint& c, double rc, const CDoubleLine& line, const CDoublePoint& a,
                                    double radius, const CDoublePoint& b, CDoublePoint& centre);
// ref has to lie off both lines.
int CalcCircleTouching2Lines(const CDoubleLine& l1, const CDoubleLine& l2, double radius, const CDoublePoint& ref,
                             CDoublePoint& centre);
// radius 0: the new circle passes through p.
double CalcCircleTouchingCircleAtPoint(const CDoublePoint& q, double rq, const CDoublePoint& p,
                                       const CDoublePoint& ref, double radius, CDoublePoint& centre);
// With radius 0 the stretch from p to its foot on the line becomes the diameter.
double CalcCircleTouchingLineAtPoint(const CDoubleLine& line, const CDoublePoint& p, double radius,
                                     CDoublePoint& centre);
// The legs run p1 to p2 and p2 to p3. A radius that does not fit on both gives 0.
int CalcCornerFillet(const CDoublePoint& p1, const CDoublePoint& p2, const CDoublePoint& p3, double r,
                     CDoubleLine& seg1, CDoubleLine& seg2, CDoublePoint& centre, double& start, double& sweep);

// The steps below work on points held as two doubles.
int CornerCircleCentre(const double* p1, const double* d1, double s1, const double* p2, const double* d2, double s2,
                       double radius, double* centreOut);
double HalfAngleBisector(const double* u, const double* v, double* out);
// crossOut is left unwritten for lines that do not cross.
void AngleBisectorLine(const double* p1, const double* d1, const double* p2, const double* d2, double* crossOut,
                       double* dirOut, double sA, double sB);
double IncircleOf3Lines(const double* p1, const double* d1, double s1, const double* p2, const double* d2, double s2,
                        const double* p3, const double* d3, double s3, double* centreOut, const double* angles);
