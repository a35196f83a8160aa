kmtf02
0.N=x
