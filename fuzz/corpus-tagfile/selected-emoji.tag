KMTF02
0.N=2
0.N=Über
0=.H
0.S=😀
0.KN=Überschrift ✋ 😀=+16450
