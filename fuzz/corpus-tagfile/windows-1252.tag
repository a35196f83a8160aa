KMTF02
0.N=CafÈ Ä ìquotedî
0.H=Åç
0.S=È
0.K=99999999999
