KMTF02
0.N=Text
0.H=ignored
