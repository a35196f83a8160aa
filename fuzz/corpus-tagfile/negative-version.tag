KMTF-5
0.N=old
0.H=
0.S=Z
0.0.M=7
0.0.N=odd mode
0.0.H=
0.0.B.C=-3
0.0.A.C=0
