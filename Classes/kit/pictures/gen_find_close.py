"""The gentle "not there" mark shown where a finger went wrong: a soft red disc with a
rounded white cross."""
import os
import sys

import svgkit as K

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
ids = K.Ids("fc")
S = 96
c = S / 2
disc = K.blob(ids, K.circle_d(c, c - 3, 38), K.CHERRY, (c - 38, c - 41, 76, 76), stroke=4, shadow=True)
arm = 16
cross = ('<g stroke-linecap="round"><path d="M%s %sL%s %sM%s %sL%s %s" stroke="%s" stroke-width="17"/>'
         '<path d="M%s %sL%s %sM%s %sL%s %s" stroke="#FFFFFF" stroke-width="11"/></g>'
         % ((c - arm, c - 3 - arm, c + arm, c - 3 + arm, c + arm, c - 3 - arm, c - arm, c - 3 + arm, K.PLUM) +
            (c - arm, c - 3 - arm, c + arm, c - 3 + arm, c + arm, c - 3 - arm, c - arm, c - 3 + arm)))
K.write(out, "Find_Close", K.doc(S, S + 8, disc + cross))
