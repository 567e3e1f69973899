#pragma once
// "Effects/particles.dds": the 256 x 256 atlas every particle and beam draws from, a 4 x 4 grid of 64-pixel
// cells, white shapes whose alpha says how much of the particle's colour shows. Definition scripts name a cell
// by row and column (PS_texRow, PS_texCol):
//
//   row 0:  0 soft glow       1 lightning band (bright across, even along)   2 four-point spark   3 smoke puff
//   row 1:  0 flame blob      1 ring                                         2 droplet            3 hard dot
//   row 2:  0 flare           1 plus sign                                    2 bubble             3 soft square
//   row 3:  0 diamond         1 spiral                                       2 cloud              3 streak
//
// "Effects/blobshadow.dds": the 64 x 64 round shadow laid under units, black, darkest in the middle and clear at
// the square's inscribed circle.
#include "Canvas.h"

namespace texgen {

Canvas DrawParticleAtlas();
Canvas DrawBlobShadow();

}  // namespace texgen
