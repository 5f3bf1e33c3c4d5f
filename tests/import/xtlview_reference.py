# The operations of one space-group setting from gemmi, for the XTLVIEW transposition test:
# arguments number and setting qualifier ("cab"); one line per operation, nine rotation
# integers and three translations in 24ths (0..23). Exit 2 when gemmi is missing.
import sys

try:
    import gemmi
except ImportError:
    sys.exit(2)

number, qualifier = int(sys.argv[1]), sys.argv[2]
for sg in gemmi.spacegroup_table():
    if sg.number == number and sg.qualifier == qualifier:
        for op in sg.operations().sym_ops:
            rot = [v // op.DEN for row in op.rot for v in row]
            tran = [v * 24 // op.DEN % 24 for v in op.tran]
            print(*rot, *tran)
        sys.exit(0)
sys.exit(1)
