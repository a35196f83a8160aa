KMTF02
0.N=Überschrift ✓ 😀
0.H=
0.S=😀
0.K=+16450
